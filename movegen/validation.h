// Whether a move word from elsewhere (hash move, killer, kept line) can be made by
// sideToMove now. Does not test whether it leaves the own king in check.
#pragma once

#include "board/bitboard.h"

namespace movegen {

int isPseudoLegal(board::Move move);

}  // namespace movegen
