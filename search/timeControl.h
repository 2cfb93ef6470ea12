// Time control: the budget and hard limit of a search, the stop test between
// iterations and the input poll inside it. Also the search-limit settings that the
// command loop writes (maxDepth, moveTimeLimit, suddenDeath, ponderSearch).
#pragma once

#include <cstdint>

#include "search/searchState.h"

namespace search {

extern int maxDepth;       // 1..32
extern int moveTimeLimit;  // seconds per move; -1 (compared unsigned) never limits
extern int suddenDeath;
extern int ponderSearch;  // 1 while pondering or analysing
extern int moveWeight[500];
extern int timeBudget;
extern int hardTimeLimit;
extern std::int64_t searchStartTime;  // whole seconds of a monotonic clock
extern PvRecord ponderLine;
extern int ponderSeconds;
// When false (bench, tests) the poll never looks at input and no time limit applies.
extern bool pollingEnabled;

void buildMoveWeight();
// Whole seconds of a monotonic clock.
std::int64_t currentSeconds();
// Whole seconds since searchStartTime, never negative.
int elapsedSeconds();
// Sets timeBudget and hardTimeLimit for sideToMove (sudden death also its movesToGo).
void allocateTime();
// Sets abortSearch when input waits or the hard limit is reached (not at depth 1 or 2).
void pollInput();
// The node counters of alphaBeta and quiesce ran out: restart the countdown and poll.
void pollCountdownExpired();
bool stopIterating(int nextDepth);
// First move NO_MOVE and depth 0: no later search is credited with ponder time.
void clearPonderLine();
// End of a think cycle: timeLeft of sideToMove -= elapsed unless pondering (saturating).
void chargeClock(int elapsed);
// After a ponder search outside analysis: keep currentPv and its duration for the
// ponder-hit credit of the next allocateTime.
void keepPonderLine(int elapsed);

}  // namespace search
