// search's place in the start-up sequence (see board/init.h): eval::init, then the
// history bonus and move-weight tables and the transposition table at size 1; and
// search's part of the reset for a new position.
#pragma once

#include "board/init.h"

namespace search {

board::InitReport init();

// The two halves of search/'s reset for a new position. Before the position is
// replaced: the old game's table marks go back (they are found through the old game
// record). After the new one stands: history, killers and the ponder line go, and
// the new position's game key is recorded.
void leaveGamePosition();
void enterNewPosition();

}  // namespace search
