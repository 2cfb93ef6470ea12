// The recursive search below the root and the quiescence search at its horizon.
#pragma once

#include "board/bitboard.h"

namespace search {

int alphaBeta(int alpha, int beta, int depth, bool extensionsAllowed, bool inNullSearch);
int quiesceFirst(int alpha, int beta);
int quiesce(int alpha, int beta);
void updatePv(board::Move m);

}  // namespace search
