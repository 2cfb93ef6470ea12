// Every precomputed table: the four rotated-occupancy attack tables read from the
// files "AFRH", "AFRV", "AFBRU", "AFBRD", the leaper and ray sets, line steps,
// between-sets, per-side pawn, development and key tables. Built once at start-up
// by buildTables and buildPawnTables (board::init); read-only afterwards, so they
// stay plain tables rather than a record.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/position.h"

namespace board {

constexpr int ATTACK_TABLE_RECORDS = 64 * 256;
constexpr int ATTACK_FILE_COUNT = 4;

// The four tables lie one after another in file order, so that code reading several
// of them holds one base address rather than four.
extern Bitboard lineAttacks[ATTACK_FILE_COUNT][64][256];
inline constexpr Bitboard (&rankAttacks)[64][256] = lineAttacks[0];
inline constexpr Bitboard (&fileAttacks)[64][256] = lineAttacks[1];
inline constexpr Bitboard (&diagAttacks)[64][256] = lineAttacks[2];
inline constexpr Bitboard (&antiDiagAttacks)[64][256] = lineAttacks[3];

extern Bitboard knightAttackTable[64];
extern Bitboard kingAttackTable[64];
extern Bitboard rayEast[64], rayWest[64], raySouth[64], rayNorth[64];
extern Bitboard raySouthEast[64], raySouthWest[64], rayNorthEast[64], rayNorthWest[64];
extern int lineStep[64][64];
extern Bitboard betweenSquares[64][64];
extern const Bitboard fileMask[8];

constexpr Bitboard NOT_FILE_A = 0x7F7F7F7F7F7F7F7FULL;
constexpr Bitboard NOT_FILE_H = 0xFEFEFEFEFEFEFEFEULL;
constexpr Bitboard FULL_BOARD = ~0ULL;

// Per-side tables (the SideState pointers point into these).
extern Bitboard whitePawnAttackTable[64], blackPawnAttackTable[64];
extern int whiteKnightDevelopment[64], blackKnightDevelopment[64];
extern int whiteBishopDevelopment[64], blackBishopDevelopment[64];
// The squares on which any of the four development tables is not 0: a piece moving
// between other squares changes no development.
extern Bitboard developmentSquares;
extern Bitboard whitePawnStopTable[64], blackPawnStopTable[64];
extern Bitboard whiteRearPawnTables[8][64], blackRearPawnTables[8][64];
extern std::uint64_t whiteSquareKeys[7][64], blackSquareKeys[7][64];
extern thread_local constinit int whitePieceSquareTables[7][64];
extern thread_local constinit int blackPieceSquareTables[7][64];

// The folder the attack-table files are read from; "" means the working directory.
// The start-up chooses it (see attackFilesIn); tests point it at the build folder.
extern const char* attackFileDirectory;

constexpr const char* ATTACK_FILE_NAMES[ATTACK_FILE_COUNT] = {"AFRH", "AFRV", "AFBRU", "AFBRD"};
constexpr long ATTACK_FILE_BYTES = 8L * ATTACK_TABLE_RECORDS;

// The four tables built into the executable, in file order (a build with
// ENGINE_EMBED_TABLES sets this before main runs); nullptr in the usual build. When
// set, buildTables copies them and reads no file.
extern const std::uint64_t (*builtInAttackTables)[ATTACK_TABLE_RECORDS];

// The 64-bit FNV-1a sum of each file's bytes as tools/makeAttackTables.cpp writes
// them, in the order of ATTACK_FILE_NAMES. A file of the right size with another sum
// is damaged: its attacks would be wrong everywhere.
constexpr std::uint64_t ATTACK_FILE_SUMS[ATTACK_FILE_COUNT] = {0x8d340594f1d60525ULL, 0x8bfe087a8ca944f5ULL,
                                                               0x41144c4c0d83886dULL, 0x2a21ed4cd407a44dULL};

enum class AttackFileLoad { loaded, tooShort, missing, tooLong, damaged };

// The first of the four attack-table files that cannot be opened for reading in
// folder ("" is the working directory), nullptr when all four can. A folder too long
// to name a file in counts as holding none.
const char* firstMissingAttackFile(const char* folder);

// Side records at their start-up values, attack files loaded, every computed table
// and the hash keys drawn. Stops at the first attack file that is missing, short,
// over-long or damaged and returns how it failed, its name in badFile. Prints nothing.
AttackFileLoad buildTables(const char** badFile = nullptr);
// Development and pawn-structure tables. (The start-up sets the evaluation's
// aggressiveness to 128 right after this step.)
void buildPawnTables();
// Reads 16384 little-endian 64-bit records: loaded, tooShort (fewer records; those
// read are kept), tooLong (bytes follow the last record: not a file we wrote),
// damaged (the right size, but its sum is not expectedSum) or missing (cannot be
// opened, or is no regular file: a FIFO or a device is never read). Prints nothing.
AttackFileLoad loadAttackFile(const char* name, Bitboard table[64][256], std::uint64_t expectedSum);

// The lines through s are read from SQUARE_LINES, not worked out of its row and
// file. The square stays unsigned: a 32-bit unsigned value widens to an address for
// free, where an int takes a sign extension.
inline Bitboard rookAttacksFrom(Square s) {
    const auto u = static_cast<unsigned>(s);
    const SquareLines& lines = SQUARE_LINES[u];
    return rankAttacks[u][static_cast<unsigned>(rankLine[lines.row])] |
           fileAttacks[u][static_cast<unsigned>(fileLine[lines.file])];
}
inline Bitboard bishopAttacksFrom(Square s) {
    const auto u = static_cast<unsigned>(s);
    const SquareLines& lines = SQUARE_LINES[u];
    return diagAttacks[u][static_cast<unsigned>(diagLine[lines.diag])] |
           antiDiagAttacks[u][static_cast<unsigned>(antiDiagLine[lines.antiDiag])];
}

}  // namespace board
