// What every fuzz target shares: the engine started once, as the executable starts
// it, with its output thrown away; input bytes turned into text; and the checks that
// turn a silent fault into a crash the fuzzer keeps (a broken board, a refused set-up
// that changed the position). Each target is one .cpp with LLVMFuzzerTestOneInput.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/bitboard.h"

// The entry points libFuzzer calls; every target defines both.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// The start-up of the executable with the bench's fixed seed, so that a crash file
// replays with the same hash keys. Standard output goes to /dev/null unless the
// environment sets TAMARIND_FUZZ_OUTPUT=1. Safe to call again.
void startEngine();

// A new game with the start-up settings (every option included, whatever an earlier
// input set) and table size, no input polling and no clock, as the start of every
// input.
void startFreshGame();

// Copies at most capacity - 1 bytes of data into text, ending it at the first NUL
// byte as a C string would; returns the length.
int textFromInput(const std::uint8_t* data, std::size_t size, char* text, int capacity);

// Splits data at each newline: calls line(text) for every line, at most lineLimit of
// them, each cut to LINE_TEXT_SIZE - 1 bytes. Returns the number of lines handed over.
constexpr int LINE_TEXT_SIZE = 256;
int forEachLine(const std::uint8_t* data, std::size_t size, int lineLimit, void (*line)(const char* text));

// Ends the run with a message the fuzzer reports as a crash.
[[noreturn]] void fail(const char* what, const char* input);

// boardIsOk, or fail naming the input that broke it.
void requireBoardOk(const char* input);

// Everything a refused set-up must leave alone: the squares, the key, the side to
// move, the game record up to its ply and the moved flags of the occupied squares.
struct PositionSnapshot {
    std::uint32_t squares[64] = {};
    std::uint64_t key = 0;
    bool whiteToMove = true;
    int ply = 0;
    int epSquare = board::NO_SQUARE;
    int moveCounts[64] = {};
    int hasCastled[2] = {};
    board::Move lastMove = board::NO_MOVE;
    int halfMoveClock = 0;
    int firstMoveNumber = 1;
};

PositionSnapshot takeSnapshot();
bool sameSnapshot(const PositionSnapshot& a, const PositionSnapshot& b);

// When the position is one the search accepts: walks the legal move tree to depth
// with make and unmake, then fails unless the board is whole and exactly as before.
void walkMovesIfSearchable(int depth, const char* input);

}  // namespace fuzz
