// What the search needs from the layers above it; protocol/ implements these.
#pragma once

#include "board/bitboard.h"

namespace search {

// True when a line is waiting on the engine's input (read ahead or at the OS),
// or when input has ended. Never consumes anything.
bool inputIsWaiting();
// A thinking line (only with "post"), in the form set by the noise level.
void printThinking(int score, int depth, const board::Move* line, unsigned elapsedSeconds, unsigned nodes);
// The line announcing a search result (noise levels 1 and 2 only).
void printResultLine(int score, const board::Move* line);

}  // namespace search
