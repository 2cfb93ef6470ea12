// Make and unmake of a move for sideToMove, with the game record (moveHistory,
// epSquare, capturedMoveCount, ply). Neither tests legality nor swaps the sides:
// callers make, then swapSides; to take back they swapSides, then unmake.
#pragma once

#include "board/position.h"

namespace board {

void makeMove(Move move);
// move must be moveHistory[ply - 1] and sideToMove the side that made it.
void unmakeMove(Move move);

}  // namespace board
