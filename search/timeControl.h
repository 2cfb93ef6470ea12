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
std::int64_t currentSeconds();
int elapsedSeconds();
void allocateTime();
void pollInput();
bool stopIterating(int nextDepth);
void clearPonderLine();

}  // namespace search
