// Time control: the budget and hard limit of a search (timing), the stop test between
// iterations and the input poll inside it. Also the search limits that the command
// loop writes (limits: maxDepth, moveTimeLimit, suddenDeath, ponderSearch, polling).
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchState.h"

namespace search {

// What the user asked of the searches (the command loop and the bench write it).
struct SearchLimits {
    int maxDepth = 32;        // 1..32
    int moveTimeLimit = -1;   // seconds per move; -1 (compared unsigned) never limits
    int suddenDeath = 0;
    int ponderSearch = 0;     // 1 while pondering or analysing
    // When false (bench, tests) the poll never looks at input and no time limit applies.
    bool pollingEnabled = true;
};

// The time of one search: its start, budget and hard limit, and the ponder line
// (with its duration) that the next own search may be credited with.
struct TimeBudget {
    std::int64_t startTime = 0;  // whole seconds of a monotonic clock
    int budget = 0;
    int hardLimit = 0;
    PvRecord ponderLine;
    int ponderSeconds = 0;
};

// One side's clock, in seconds: what is left, the moves to the next control, and the
// control itself (time and moves per period, increment per move).
struct Clock {
    int timeLeft = 0;
    int movesToGo = 0;
    int controlTime = 0;
    int controlMoves = 0;
    int increment = 0;
};

extern SearchLimits limits;
extern Clock clocks[2];  // White's, Black's
// By the side record's identity, not its fields, so that it may be taken before start-up.
inline Clock& clockOf(const board::SideState* side) { return clocks[side == &board::blackSide ? 1 : 0]; }
inline Clock& clockOf(const board::SideState& side) { return clockOf(&side); }
extern TimeBudget timing;
// Weight of each game move in the budget; built once by search::init.
extern int moveWeight[500];

void buildMoveWeight();
// Whole seconds of a monotonic clock.
std::int64_t currentSeconds();
// Whole seconds since timing.startTime, never negative.
int elapsedSeconds();
// Sets timing.budget and timing.hardLimit for sideToMove (sudden death also its movesToGo).
void allocateTime();
// Sets info.abortSearch when input waits or the hard limit is reached (not at depth 1 or 2).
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
