// Legal move lists: the root list of the think cycle and the look-up that completes
// a move typed by the opponent.
#pragma once

#include "board/bitboard.h"

namespace movegen {

// Replaces the list of ply p by the legal moves of sideToMove, generation order kept.
void legalRootMoves(int p);
// 1 and move completed when a legal move with the same from, to and promotion exists;
// else 0 and move untouched. Works in the list of ply 0.
int findLegalMove(board::Move& move);

}  // namespace movegen
