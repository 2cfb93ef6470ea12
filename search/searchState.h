// State of the running search: the distance from the root, node and poll counters,
// the abort flag, per-ply tables and the principal variation. Owned by search/;
// game/ resets the per-cycle fields at the start of a think cycle.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace search {

using board::MAX_PLY;
using board::Move;

constexpr int INFINITY_SCORE = 2147483647;  // "no score yet" is -INFINITY_SCORE
constexpr int MATE_SCORE = 32768;           // mated at searchPly p scores p - MATE_SCORE
constexpr int MATE_BOUND = 32704;
constexpr int ASPIRATION = 116;

struct PvRecord {
    int score = 0;  // 1/256 pawn, side to move
    int depth = 0;
    Move moves[MAX_PLY + 1] = {};  // NO_MOVE-terminated
};

extern int searchPly;             // root = 1, at most 63
extern std::uint32_t nodeCount;   // wraps like the 32-bit counter it is
// Counts every node that nodeCount counts, without wrapping; nobody but its reader
// resets it, so the bench can sum long runs exactly.
extern std::uint64_t totalNodes64;
extern int abortSearch;
extern int pollCountdown;
extern std::uint32_t pollInterval;
extern int nullMoveDepthLimit;
extern int materialCount;  // pawns of both sides plus both sides' pieceUnits, per think cycle
extern int rootDepth;
extern int failLowCount;

extern int inCheck[MAX_PLY + 1];
extern int threatCount[MAX_PLY + 1];
extern Move hashMove[MAX_PLY + 1];
extern board::Bitboard savedAttacks[MAX_PLY + 1][6];  // opponent's all, pawn, knight, bishop, rook, queen
extern int materialSwing[MAX_PLY + 1];
extern Move pvTable[MAX_PLY][MAX_PLY];

extern PvRecord currentPv;

}  // namespace search
