// Time control: the budget and hard limit of a search (timing), the stop test between
// iterations and the input poll inside it. Also the running search's limits and
// clocks, its copy of the request (search/searchRequest.h) it was given.
// Every time is in milliseconds of one monotonic clock.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchState.h"

namespace search {

// The deepest iteration any search is asked for (sd, go depth, the bench, the EPD runner).
constexpr int MAX_SEARCH_DEPTH = 32;
// A clock that never decides: the budget of a search bound by depth or by hand alone.
constexpr std::int64_t ENDLESS_CLOCK_MS = 999999000;

constexpr std::int64_t DEFAULT_MOVE_OVERHEAD_MS = 40;
constexpr std::int64_t MAX_MOVE_OVERHEAD_MS = 5000;

// What the user asked of one search (a SearchRequest's; the session keeps the standing ones).
struct SearchLimits {
    int maxDepth = MAX_SEARCH_DEPTH;  // 1..MAX_SEARCH_DEPTH
    std::int64_t moveTimeMs = -1;  // fixed time per move ("st"); below 0 never limits
    int suddenDeath = 0;
    int ponderSearch = 0;     // 1 while pondering or analysing
    // When false (bench, tests) the poll never looks at input and no time limit applies.
    bool pollingEnabled = true;
    // When false (the hint's quiet search) the poll keeps its time limit but never
    // asks whether input waits.
    bool readsInput = true;
    // When false (the bench, the EPD runner, the hint) the search calls neither
    // reportLine nor reportProgress.
    bool reports = true;
    // How many best lines the root looks for, each with its own line (1..MAX_PV_LINES).
    int multiPv = 1;
    // No iteration starts, and the poll ends the search once it has a move, past this
    // many nodes; 0 never limits.
    std::uint64_t nodeLimit = 0;
    // Kept back from every clock for the move's way to the interface and the
    // interface's own reaction; never spent on thinking.
    std::int64_t moveOverheadMs = DEFAULT_MOVE_OVERHEAD_MS;
    // Nodes a second that stand for the clock: every time of the search (its budget,
    // its limits, the thinking lines, the clock charge) is its node count at this
    // rate instead of the monotonic clock. 0: the monotonic clock.
    std::uint64_t nodeRate = 0;
};

constexpr int MAX_PV_LINES = 64;

// The time of one search: its start, budget and hard limit, and the ponder line
// (with its duration) that the next own search may be credited with.
// now is where every time reading comes from; tests put a clock of their own there.
struct TimeBudget {
    std::int64_t (*now)() = nullptr;  // nullptr: the steady clock
    std::int64_t startMs = 0;
    std::int64_t budgetMs = 0;     // soft: no iteration starts past a third of it
    std::int64_t hardLimitMs = 0;  // the poll aborts the search here
    PvRecord ponderLine;
    std::int64_t ponderMs = 0;
};

// One side's clock: what is left, the moves to the next control, and the control
// itself (time and moves per period, increment per move).
struct Clock {
    std::int64_t timeLeftMs = 0;
    int movesToGo = 0;
    std::int64_t controlTimeMs = 0;
    int controlMoves = 0;
    std::int64_t incrementMs = 0;
};

extern SearchLimits limits;  // the running search's, from its request
extern Clock clocks[2];  // White's, Black's, the same
// By the side record's identity, not its fields, so that it may be taken before start-up.
inline Clock& clockOf(const board::SideState* side) { return clocks[side == &board::blackSide ? 1 : 0]; }
inline Clock& clockOf(const board::SideState& side) { return clockOf(&side); }
extern TimeBudget timing;
// Weight of each game move in the budget; built once by search::init.
extern int moveWeight[500];

void buildMoveWeight();
// Milliseconds of timing.now, or of a monotonic clock when none is set.
std::int64_t currentMs();
// Milliseconds since timing.startMs, never negative; at a node rate, the time the
// nodes of the think cycle stand for.
std::int64_t elapsedMs();
// A clock of fewer increments than this is short: a move spends less than its
// increment there.
constexpr std::int64_t SHORT_CLOCK_INCREMENTS = 5;
// Sets timing.budgetMs and timing.hardLimitMs for sideToMove (sudden death also its
// movesToGo). The hard limit keeps limits.moveOverheadMs of the clock and never
// exceeds a fixed time per move. On a short clock neither exceeds the increment
// less the overhead, so that a move charged its hard limit and the overhead never
// shrinks the clock.
void allocateTime();
// Sets info.abortSearch when the hard limit is reached (from iteration 2 on) or
// input waits (from iteration 3 on); a search of several lines stops for either as
// soon as its first line of iteration 1 is complete. The node limit ends any search
// that has a move.
void pollInput();
// Starts the nodes' countdown to the next poll again, from info.pollInterval; a node
// limit shortens it so that the search ends within a few per cent of the limit, and a
// node rate so that the rate's time is read often enough.
void restartPollCountdown();
// The node counters of alphaBeta and quiesce ran out: restart the countdown and poll.
void pollCountdownExpired();
bool stopIterating(int nextDepth);
// The move a running ponder search thinks about has been played (UCI "ponderhit"):
// the search goes on as the own search, against the clock from now on. The time it
// has pondered is credited as allocateTime credits a ponder line: it comes off the
// budget, down to a tenth of it, and the hard limit never grows.
void continueAfterPonderHit();
// First move NO_MOVE and depth 0: no later search is credited with ponder time.
void clearPonderLine();
// End of a think cycle: timeLeftMs of sideToMove -= elapsed unless pondering (saturating).
void chargeClock(std::int64_t elapsedMs);
// The same charge on a clock the game keeps.
void chargeClock(Clock& clock, std::int64_t elapsedMs);
// After a ponder search outside analysis: keep currentPv and its duration for the
// ponder-hit credit of the next allocateTime.
void keepPonderLine(std::int64_t elapsedMs);

}  // namespace search
