// Attack queries on the current occupancy: one piece's attack set, whether a side
// attacks a square, all direct attackers of a square, and the castling rights read
// off the position. Nothing here changes state.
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

}  // namespace movegen
