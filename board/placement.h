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

// Replaces the whole position by the given square sets per PieceKind (index 0 unused):
// clearPosition, then White's and Black's pieces kind by kind, each set from its
// highest-numbered square down, then recomputeMovedFlags. Side pointers, player
// types and clocks stay.
void setUpPieces(const Bitboard (&white)[7], const Bitboard (&black)[7]);

}  // namespace board
