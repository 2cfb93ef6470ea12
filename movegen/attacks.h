// Attack queries on the current occupancy: one piece's attack set, whether a side
// attacks a square, all direct attackers of a square, and the castling rights read
// off the position. Nothing here changes state but computeAttackSets.
#pragma once

#include "board/position.h"

namespace movegen {

using board::Bitboard;
using board::SideState;
using board::Square;

Bitboard attacksFrom(const SideState* side, int kind, Square s);
int isAttacked(const SideState* side, Square s);
Bitboard attackersOf(Square s);
int canCastleShort(const SideState* side);
int canCastleLong(const SideState* side);
// Both sides' attack sets (allAttacks, the pawn sets, the per-kind sets) from the
// bitboards, with the values the evaluation leaves in them; nothing else is written.
// The generators score with the opponent's sets and generateMoves tests check with them.
void computeAttackSets();

}  // namespace movegen
