// Every number of the positional judgement: named bonuses and penalties, the count
// tables, the base piece-square tables and the king-distance table. Read-only.
#pragma once

#include <cstdint>

namespace eval {

constexpr int KNIGHT_TRAPPED = -64;
constexpr int BISHOP_TRAPPED = -74;
constexpr int BISHOPPAIR = 30;
constexpr int ROOK_NOT_ACTIVE = -25;
constexpr int KINGSPEED = 10;
constexpr int LOSTCASTLING = -128;
constexpr int LOSTCASTLING_NO_QUEEN = -32;
constexpr int TWO_THREATS = -128;
constexpr int PAWN_SHIELD = 84;
constexpr int CENTRE_PAWN_LATE = 30;
constexpr int DEVELOPMENT_VALUE = 3;

// Passed-pawn bonus by rank counted from the pawn's own side minus one.
constexpr int PAWN_PASSED[8] = {0, 36, 39, 42, 44, 45, 46, 0};
// pieceUnits of a full set (2 knights, 2 bishops, 2 rooks, queen): against it a
// passed pawn earns exactly its PAWN_PASSED value.
constexpr int FULL_PIECE_UNITS = 31;

// King-attack counter growth per piece kind: [kind][0] when its attacks meet the
// enemy king's region or a checking square, [kind][1] when they meet both.
constexpr int KING_ATTACK_WEIGHT[7][2] = {{0, 0}, {0, 0}, {3, 5}, {3, 5}, {5, 7}, {9, 11}, {0, 0}};
// The counter enters the score as counter * aggressiveness / KING_ATTACK_DIVISOR.
constexpr int KING_ATTACK_DIVISOR = 31;

// Ranks 1 and 8 (rows 7 and 0): one square of every file on each half of the board.
constexpr std::uint64_t RANKS_1_AND_8 = 0xFF000000000000FFULL;

// Count tables: total for 0..8 pieces; indices are clamped to 8 by the reader.
constexpr int ROOK_SEMIOPENFILE[9] = {0, 20, 40, 60, 80, 100, 120, 140, 160};
constexpr int ROOK_OPENFILE[9] = {0, 10, 20, 30, 40, 50, 60, 70, 80};
constexpr int PAWN_BLOCKED[9] = {0, -10, -20, -30, -40, -50, -60, -70, -80};
constexpr int PAWN_SELFBLOCKED[9] = {0, -5, -10, -15, -20, -25, -30, -35, -40};
constexpr int PAWN_STOP_ATTACKED[9] = {0, -12, -44, -76, -108, -140, -172, -204, -236};
constexpr int PAWN_DOUBLED[9] = {0, -8, -16, -24, -32, -40, -48, -56, -64};
constexpr int PAWN_ISOLATED[9] = {0, -32, -64, -96, -128, -160, -192, -224, -256};

// Base piece-square tables, White's view, indexed by Square (a8 = 0 ... h1 = 63).
// Black uses the vertical mirror; the pawn table is its own mirror.
extern const int PAWN_SQUARES[64];
extern const int KNIGHT_SQUARES[64];
extern const int BISHOP_SQUARES[64];
extern const int ROOK_SQUARES[64];
extern const int QUEEN_SQUARES[64];

// KING_DISTANCE[rowDiff + 7][fileDiff + 7] = max(|rowDiff|, |fileDiff|).
extern const int KING_DISTANCE[15][15];

}  // namespace eval
