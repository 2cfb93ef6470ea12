// Make and unmake of a move for sideToMove, with the game record (moveHistory,
// epSquare, capturedMoveCount, ply). Neither tests legality nor swaps the sides:
// callers make, then swapSides; to take back they swapSides, then unmake (playMove and
// takeBackMove do both).
#pragma once

#include "board/position.h"

namespace board {

void makeMove(Move move);
// move must be moveHistory[ply - 1] and sideToMove the side that made it.
void unmakeMove(Move move);

// A move of the game or of a tree walk: makeMove, then the other side is to move.
inline void playMove(Move move) {
    makeMove(move);
    swapSides();
}
// The inverse of playMove: the mover is to move again, then unmakeMove.
inline void takeBackMove(Move move) {
    swapSides();
    unmakeMove(move);
}

}  // namespace board
