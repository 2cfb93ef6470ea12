// The only two operations that change the placement of pieces. Each keeps every
// placement-derived field of the position in step: board, bitboards, line
// occupancies, material, pstSum, hashKey, pawn-structure sets and development.
#pragma once

#include "board/position.h"

namespace board {

// Takes the piece of side off s and returns its kind. s must hold a piece of side.
int removePiece(SideState* side, Square s);
// Puts a piece of kind for side on s. s must be empty.
void putPiece(SideState* side, Square s, int kind);

}  // namespace board
