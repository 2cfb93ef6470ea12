// Legal move lists: the root list of the think cycle and the look-up that completes
// a move typed by the opponent.
#pragma once

#include "board/bitboard.h"

namespace movegen {

// Replaces the list of ply p by the legal moves of sideToMove, generation order kept.
void legalRootMoves(int p);
// 1 and move completed when a legal move with the same from, to and promotion exists;
// else 0 and move untouched. Works in the list of ply 0. In Chess960 the king's move
// onto its own castling rook names that castling, and a plain king move comes before
// a castling with the same squares.
int findLegalMove(board::Move& move);
// 1 and move set to the legal castling of the given type (MOVE_CASTLE_SHORT or
// MOVE_CASTLE_LONG) when there is one; else 0 and move untouched. Works in the list of ply 0.
int findCastling(int type, board::Move& move);

}  // namespace movegen
