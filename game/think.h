// The think cycle: game-end announcements, the book, root preparation, the search,
// the clock charge and the result line. Also the settings that only it reads.
#pragma once

#include "board/bitboard.h"

namespace game {

extern int analyzeMode;
extern int bookDisabled;
extern int statMode;

// The move to play, or NO_MOVE when the side to move has none (already announced).
// Reads search::ponderSearch for the kind of search.
board::Move think();

}  // namespace game
