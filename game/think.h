// The think cycle: game-end announcements, the book, root preparation, the search,
// the clock charge and the result line. Also the settings that only it reads
// (written by the command loop).
#pragma once

#include "board/bitboard.h"

namespace game {

extern int analyzeMode;   // 1: analysing, never from the book
extern int bookDisabled;  // 1: the book is never consulted
extern int statMode;      // 1: node statistics after the engine's own search

// The move to play, or NO_MOVE when the side to move has none (already announced)
// or the position cannot be searched (an "error: " line printed).
// Reads search::limits.ponderSearch for the kind of search.
board::Move think();

// nullptr when the search can run on the position, else a short reason: each side
// needs exactly one king, the side not to move must not be in check, no pawn may
// stand on the first or last rank, no side may have more than 16 pieces, and the
// game record must have room for a search path.
const char* unsearchableReason();

}  // namespace game
