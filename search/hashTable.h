// The transposition table ("brain"): two tables by side to move, 16-byte entries,
// in-progress marks that double as the repetition detector, the saved slots of the
// game positions, and the game keys of the threefold-repetition test.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/position.h"

namespace search {

enum HashType : int { HASH_EMPTY = 0, HASH_EXACT = 1, HASH_LOWER = 2, HASH_UPPER = 3 };

struct HashEntry {
    std::uint64_t a = 0;  // lock 0-51, generation 52-61, type 62-63
    std::uint64_t b = 0;  // move 0-23, flag 24, snapshot 25-40, score 41-56, depth 57-63
};

// colourBit HASH_SAVE_NONE marks a dropped record: restoring or stamping it does nothing.
constexpr std::uint32_t HASH_SAVE_NONE = 1;

struct HashSave {
    HashEntry entry;
    std::uint32_t colourBit = HASH_SAVE_NONE;
    std::uint32_t slot = 0;
};

struct HashProbeResult {
    int depth = -100;  // -100 on a miss
    int score = 0;
    int type = HASH_EMPTY;
    board::Move move = board::NO_MOVE;
    int flag = 0;
};

// The two tables (2^sizeLog entries each, one anonymous mapping of mappedBytes that
// setHashSize makes: white first, black after it) and the generation that stores and
// probes stamp.
struct TranspositionTable {
    HashEntry* white = nullptr;
    HashEntry* black = nullptr;
    int sizeLog = 10;
    std::uint32_t mask = 0;
    int generation = 1;
    std::uint64_t mappedBytes = 0;
};

// The size the engine starts with: 2^21 entries per side, 64 MiB for both tables,
// what xboard asks of an engine unless told otherwise.
constexpr int DEFAULT_HASH_BRAIN = 12;
// Two tables of 2^(brain + 9) entries of 16 bytes: 2^(brain + 14) bytes in all, so
// 1 MiB is brain 6.
constexpr int HASH_BRAIN_OF_ONE_MIB = 6;
constexpr int DEFAULT_HASH_MIB = 1 << (DEFAULT_HASH_BRAIN - HASH_BRAIN_OF_ONE_MIB);

// Per game-record ply: the slot a game position's mark (or a node's in-progress
// mark) replaced, and the game keys of the threefold-repetition test.
struct GameMarks {
    HashSave saves[board::GAME_RECORD_SIZE];
    std::uint32_t keys[board::GAME_RECORD_SIZE] = {};
    // The whole key of each position of the game and of the search path, for the
    // repetition test of a threaded search.
    std::uint64_t pathKeys[board::GAME_RECORD_SIZE] = {};
};

extern TranspositionTable table;
extern thread_local constinit GameMarks gameMarks;

// hashKey with the en passant and castling keys of the current position.
std::uint64_t positionKey();
std::uint32_t hashSlot(std::uint64_t key);

// A miss leaves score and type of the result at their defaults and depth at -100.
HashProbeResult hashProbe();
void hashStore(int depth, int score, int type, board::Move move, int snapshot, int flag);
void hashMarkInProgress(int depth);
// The same for a node that has taken positionKey() once for all three.
HashProbeResult hashProbe(std::uint64_t key);
void hashStore(int depth, int score, int type, board::Move move, int snapshot, int flag, std::uint64_t key);
void hashMarkInProgress(int depth, std::uint64_t key);
void hashRestoreSlot();
// Writes back the saved slots from the current ply down to 1, so that of two game
// positions sharing a slot the older save is written last.
void hashRestoreGameMarks();
void hashNewGeneration();
// Empties both tables and drops every saved record (they may name slots of a table
// that no longer exists); call hashRemarkGamePositions afterwards in a game. A large
// table's pages are handed back rather than written, so clearing takes no time at any
// size and the pages the search does not write again stay unused. Where the system
// then refuses the pages again, a fresh table of that size or the largest smaller one
// takes the table's place; with none, hooks.tableLost ends the program.
void hashClear();
// n = brain + 9 with brain clamped to 1..18: each table has 2^n entries.
int hashSizeLogFor(int brain);
// Clamps brain to 1..18, then a fresh empty table of that size; its pages cost nothing
// until the search writes them. A table that has the size already is emptied in place,
// so asking again for the size one has never needs room for a second table, and a
// smaller one takes the room of the old. False when it cannot be allocated: the table
// it had stays, contents, saved records and generation included.
bool setHashSize(int brain);
// Where a size comes from. The engine's own default gives way on a machine that
// cannot hold it; a size someone asked for is had exactly or not at all.
enum class HashSizeRequest { engineDefault, askedFor };
// The sizing policy of every way in (start-up, "brain", "memory", UCI's Hash): a fresh
// empty table of brain (setHashSize). When the machine cannot give it, an engine
// default steps down by halves (brain - 1, brain - 2 ... down to 1) and one asked for
// keeps the table it had. False when no new table was made: for a default, not even
// brain 1 could be had; for a size asked for, the table it had stays (and the caller
// says so).
bool sizeHashTable(int brain, HashSizeRequest request);
// Marks the positions of the current game again (depth 127) and records their game
// keys, walking back to the set-up position and forward again. The board must be the
// result of the game record (not in the middle of editing).
void hashRemarkGamePositions();
// Drops the saved records above the current ply that the nodes of a finished search
// left behind, so that no later restore writes one of them back.
void hashDropSearchSaves();
// Start-up (search::init): sizeHashTable of DEFAULT_HASH_BRAIN as the engine's default;
// release registered for exit (once). False only when not even brain 1 can be allocated.
bool initHashTable();
void recordGameKey();
// Permille of the first sample entries of White's table that hold a position; safe
// while a threaded search writes the table.
int hashFullPermille(int sample);
bool isRepetitionDraw();

}  // namespace search
