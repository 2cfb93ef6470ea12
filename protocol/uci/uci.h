// The UCI conversation: entered by the command "uci", it reads every later line itself
// until "quit" or the end of input. Owns the session's state (the position it last
// set up, the running "go", the lines held back during a search); writes the game
// through the game session's move procedures and the search's limits for each "go".
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/squareText.h"
#include "search/searchReport.h"

namespace protocol {

constexpr int UCI_MOVE_TEXT_SIZE = board::COORDINATE_TEXT_SIZE;  // "e7e8q" and the terminating zero
constexpr int NOT_GIVEN = -1;
constexpr int MAX_SEARCH_MOVES = 256;

// What one "go" line asks for; times in milliseconds, NOT_GIVEN where absent.
struct GoRequest {
    std::int32_t timeMs[2] = {NOT_GIVEN, NOT_GIVEN};  // White's, Black's clock
    std::int32_t incrementMs[2] = {0, 0};
    std::int32_t movesToGo = 0;  // 0: the rest of the game
    std::int32_t moveTimeMs = NOT_GIVEN;
    std::int32_t depth = 0;      // 0: no depth limit
    std::int32_t nodes = 0;      // 0: no node limit
    std::int32_t perftDepth = NOT_GIVEN;  // "go perft N": count leaves instead of searching
    bool infinite = false;
    bool ponder = false;
    std::int32_t mateMoves = 0;  // "go mate N": 0 when not asked
    // "searchmoves": the moves named (from, to, promotion only); text that names no
    // move is reported and left out.
    int searchMoveCount = 0;
    board::Move searchMoves[MAX_SEARCH_MOVES] = {};
};

// The whole session after a first command "uci": the handshake, then every line
// until "quit" or the end of input.
void runUciSession();

// Reads the arguments of a "go" line (the whole line) into out; unknown words are
// skipped, a keyword without its number is left out and reported in an info line.
void parseGoLine(const char* line, GoRequest& out);

// "position startpos|fen FEN [moves M1 M2 ...]" (the whole line): a refused FEN keeps
// the previous position, an illegal move ends the list there; each says why in an
// info line.
void setUpPositionLine(const char* line);

// The next "position" line sets its position up in full, as after "ucinewgame"; for
// whoever changed the position behind the session's back (tests, fuzz targets).
void forgetUciPosition();

// Coordinate text of a move as UCI writes it: "e2e4", "e1g1", "e7e8q".
void moveToUci(board::Move move, char* out);

// The search's progress hooks in UCI mode, called by the search (installed with the
// session): about once a second "info depth D seldepth S nodes N nps R hashfull H time T",
// and after the first second "info currmove M currmovenumber K" for each root move
// started. With several lines, a depth that runs longer than a few seconds also shows
// the lines it has so far, as "info depth D ... multipv K ... pv ...", about every few
// seconds from the last lines. printUciLine prints the search's thinking lines (and
// its failed-low iterations as upper bounds). startUciProgress starts their clock
// (search::currentMs) for a new "go".
void startUciProgress();
void printUciProgress(const search::ProgressReport& progress);
void printUciLine(const search::LineReport& report);

}  // namespace protocol
