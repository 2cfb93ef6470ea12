// The only operations that change the placement of pieces. Each keeps every
// placement-derived field of the position in step: board, bitboards, line
// occupancies, material, pstSum, hashKey, pawn-structure sets and development.
#pragma once

#include "board/position.h"

namespace board {

// Takes the piece of side off s and returns its kind. s must hold a piece of side.
int removePiece(SideState* side, Square s);
// Puts a piece of kind for side on s. s must be empty.
void putPiece(SideState* side, Square s, int kind);

// Moves the piece of side on from to the empty square to and returns its kind: the
// same as removePiece(side, from) followed by putPiece(side, to, that kind), done in
// one step for the pieces that leave no pawn-structure sets to update.
int movePieceTo(SideState* side, Square from, Square to);

// Replaces the whole position by the given square sets per PieceKind (index 0 unused):
// clearPosition, then White's and Black's pieces kind by kind, each set from its
// highest-numbered square down, then recomputeMovedFlags. Side pointers, player
// types and clocks stay.
void setUpPieces(const Bitboard (&white)[7], const Bitboard (&black)[7]);

}  // namespace board
