// The built-in opening book of seventeen lines, merged into a tree at start-up,
// reshuffled at every new game and walked along the exact game record.
#pragma once

#include "board/bitboard.h"

namespace game {

void buildBook();
void freeBook();
void resetBook();
board::Move bookMove();
int isStartPosition();

}  // namespace game
