// Time control in milliseconds of a monotonic clock: the budget of a search, the
// stop test between iterations, the input poll inside them and the clock charge.
#include "search/timeControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "board/position.h"
#include "movegen/moveList.h"
#include "platform/clock.h"
#include "search/searchHooks.h"
#include "search/threads.h"

namespace search {

namespace {

constexpr int MOVE_WEIGHT_COUNT = 500;
// Weights of game moves 1..132: a fifth-degree curve through (1, 20), (16, 40),
// (21, 40), (36, 32), (61, 20) and (101, 26), truncated; later moves weigh 1. The
// opening moves get less than the early middlegame, where most is decided.
constexpr int MOVE_WEIGHT_CURVE[132] = {
    20, 22, 25, 27, 29, 31, 32, 34, 35, 36, 37, 38, 38, 39, 39, 40, 40, 40, 40, 40, 40, 39, 39, 39,
    38, 38, 37, 37, 36, 35, 35, 34, 34, 33, 32, 32, 31, 30, 29, 29, 28, 27, 27, 26, 26, 25, 24, 24,
    23, 23, 22, 22, 22, 21, 21, 21, 20, 20, 20, 20, 20, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 20,
    20, 20, 20, 20, 21, 21, 21, 21, 22, 22, 22, 22, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 25,
    25, 25, 25, 25, 26, 25, 25, 25, 25, 25, 25, 25, 24, 24, 23, 23, 23, 22, 21, 21, 20, 19, 18, 17,
    16, 15, 14, 13, 12, 10, 9,  8,  6,  4,  3,  1};

// Bounds that keep every product below stay far inside 64 bits: about 35 years of
// clock and a million moves to go, beyond anything a game can use.
constexpr std::int64_t CLOCK_BOUND_MS = std::int64_t{1} << 40;
constexpr std::int64_t MOVES_TO_GO_BOUND = std::int64_t{1} << 20;

std::int64_t boundedClock(std::int64_t ms) { return std::clamp(ms, -CLOCK_BOUND_MS, CLOCK_BOUND_MS); }

// Moves beyond the table weigh 1, like the long tail of the table itself.
std::int64_t weightOf(std::int64_t moveNumber) {
    if (moveNumber < 0) return 0;
    if (moveNumber >= MOVE_WEIGHT_COUNT) return 1;
    return moveWeight[moveNumber];
}

// Sum of the weights of moves first .. last, in constant time past the table.
std::int64_t weightSum(std::int64_t first, std::int64_t last) {
    std::int64_t sum = 0;
    for (std::int64_t n = first; n <= last && n < MOVE_WEIGHT_COUNT; ++n) sum += weightOf(n);
    std::int64_t tailStart = std::max<std::int64_t>(first, MOVE_WEIGHT_COUNT);
    if (last >= tailStart) sum += last - tailStart + 1;
    return sum;
}

int materialUnits(const board::SideState& side) {
    return board::countSquares(side.pieceSet[board::PAWN]) + side.pieceUnits;
}

// The most a move may spend on a clock with an increment. Below SHORT_CLOCK_INCREMENTS
// increments only the increment less the overhead counts, and only in proportion to
// the clock, so that each move leaves the clock a little larger; above that, half of
// what lies beyond is added, which joins the plan of a long clock without a step.
// An increment beyond a day counts as a day, which keeps the product in range.
std::int64_t shortClockLimit(std::int64_t timeLeft, std::int64_t increment, std::int64_t overhead) {
    constexpr std::int64_t DAY_MS = 24 * 3600 * 1000;
    const std::int64_t inc = std::min(increment, DAY_MS);
    const std::int64_t reserve = SHORT_CLOCK_INCREMENTS * inc;
    const std::int64_t spendable = std::max<std::int64_t>(inc - overhead, 0);
    if (timeLeft <= 0) return 0;
    if (timeLeft < reserve) return spendable * timeLeft / reserve;
    return spendable + (timeLeft - reserve) / 2;
}

// The ponder credit: the time already spent on this very position is used up, but a
// tenth of the budget is left so that the search can confirm the pondered answer.
std::int64_t creditedBudget(std::int64_t budget, std::int64_t ponderedMs) {
    const std::int64_t floor = std::max<std::int64_t>(1, budget / 10);
    return std::max(budget - std::max<std::int64_t>(ponderedMs, 0), floor);
}

}  // namespace

SearchLimits limits;
Clock clocks[2];
TimeBudget timing;
int moveWeight[500] = {};

void buildMoveWeight() {
    moveWeight[0] = 0;
    for (int n = 1; n < MOVE_WEIGHT_COUNT; ++n) moveWeight[n] = n <= 132 ? MOVE_WEIGHT_CURVE[n - 1] : 1;
}

std::int64_t currentMs() {
    if (timing.now != nullptr) return timing.now();
    return platform::monotonicMilliseconds();
}

std::int64_t elapsedMs() {
    if (limits.nodeRate != 0) {
        // Saturates instead of wrapping: 2^63 ms are far beyond any clock.
        const std::uint64_t ms = info.nodeCount / limits.nodeRate * 1000 + info.nodeCount % limits.nodeRate * 1000 / limits.nodeRate;
        return ms > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(ms);
    }
    return std::max<std::int64_t>(0, currentMs() - timing.startMs);
}

void allocateTime() {
    board::SideState* side = board::sideToMove;
    Clock& clock = search::clockOf(side);
    const std::int64_t moveNumber = (static_cast<std::int64_t>(board::ply) + 1) / 2;
    if (limits.suddenDeath) clock.movesToGo = 12 + std::min(materialUnits(board::whiteSide), materialUnits(board::blackSide));

    // A count of 0 or less means none is known: the budget then rests on this move alone.
    const std::int64_t movesToGo = std::min<std::int64_t>(clock.movesToGo, MOVES_TO_GO_BOUND);
    const std::int64_t timeLeft = boundedClock(clock.timeLeftMs);
    std::int64_t weights = weightSum(moveNumber, moveNumber + std::max<std::int64_t>(movesToGo, 0));
    if (weights < 1) weights = 1;
    std::int64_t budget = weightOf(moveNumber) * timeLeft / weights;
    const std::int64_t increment = boundedClock(clock.incrementMs);
    if (board::ply > 2) budget += increment;
    budget = std::max<std::int64_t>(budget, 0);
    const std::int64_t overhead = std::clamp<std::int64_t>(limits.moveOverheadMs, 0, MAX_MOVE_OVERHEAD_MS);
    const std::int64_t spendLimit = increment > 0 ? shortClockLimit(timeLeft, increment, overhead) : CLOCK_BOUND_MS;
    budget = std::min(budget, spendLimit);

    // Ponder hit: the search that pondered on the move just played is credited.
    if (limits.ponderSearch == 0 && timing.ponderLine.moves[0] != board::NO_MOVE && board::ply >= 1 &&
        timing.ponderLine.moves[0] == board::moveHistory[board::ply - 1]) {
        budget = creditedBudget(budget, timing.ponderMs);
    }
    timing.budgetMs = budget;

    std::int64_t hard = budget;
    if (movesToGo > 0) {
        std::int64_t h = (movesToGo + 1) * timeLeft / (2 * movesToGo);
        if (h > 1) h = h * 75 / 100;
        hard = std::min(h, 4 * budget);
    }
    // The overhead is never spent, and a fixed time per move is a limit, not a wish.
    hard = std::min({hard, spendLimit, timeLeft - overhead});
    if (limits.moveTimeMs >= 0) hard = std::min(hard, limits.moveTimeMs);
    timing.hardLimitMs = std::max<std::int64_t>(hard, 0);
}

// Iteration 1 of a single line is never aborted by the clock or input: it is what
// guarantees a move, and it takes well under a millisecond. From iteration 2 on the
// hard limit applies, so that a tiny clock is never overrun; input aborts only from
// iteration 3 on, as it always has. Several lines are a search each, so there both
// apply as soon as the first line is complete. A node limit ends a search whenever
// it has a move to play.
void pollInput() {
    const bool severalLines = limits.multiPv > 1;
    const bool moveInHand = severalLines ? info.lineInHand : currentPv.moves[0] != board::NO_MOVE;
    const bool nodesSpent = limits.nodeLimit != 0 && moveInHand && searchNodes() >= limits.nodeLimit;
    // Without polling (bench, tests) only the node limit ends a search.
    if (!limits.pollingEnabled) {
        if (nodesSpent) info.abortSearch = 1;
        return;
    }
    const bool clockApplies = severalLines ? info.lineInHand : info.rootDepth > 1;
    const bool inputApplies = severalLines ? info.lineInHand : info.rootDepth > 2;
    if (!clockApplies && !nodesSpent) return;
    const bool outOfTime = clockApplies && limits.ponderSearch == 0 && elapsedMs() >= timing.hardLimitMs;
    const bool waiting = inputApplies && limits.readsInput && hooks.inputIsWaiting();
    info.abortSearch = nodesSpent || waiting || outOfTime ? 1 : 0;
    report(progressNow(ProgressKind::poll));
}

void restartPollCountdown() {
    std::uint64_t interval = info.pollInterval;
    if (limits.nodeLimit != 0) interval = std::min<std::uint64_t>(interval, limits.nodeLimit / 32 + 1);
    // At a node rate the poll period is one of the rate's time, not of the real clock.
    if (limits.nodeRate != 0) interval = std::min<std::uint64_t>(interval, limits.nodeRate / 200 + 1);
    info.pollCountdown = interval > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(interval);
}

void pollCountdownExpired() {
    restartPollCountdown();
    if (onHelperThread()) {
        helperPoll();
        return;
    }
    pollInput();
}

bool stopIterating(int nextDepth) {
    if (currentPv.moves[0] == board::NO_MOVE) return false;
    // Without polling (bench, tests) the clock never decides, so every run repeats.
    const std::int64_t elapsed = limits.pollingEnabled ? elapsedMs() : 0;
    if (info.abortSearch || nextDepth > limits.maxDepth) return true;
    if (limits.nodeLimit != 0 && searchNodes() >= limits.nodeLimit) return true;
    if (limits.pollingEnabled && limits.moveTimeMs >= 0 && elapsed >= limits.moveTimeMs) return true;
    if (currentPv.score > MATE_BOUND || currentPv.score < -MATE_BOUND) return true;
    // A single legal move needs no search; a single move the user chose to analyse does.
    if (movegen::plyMoveCount[1] <= 1 && !info.partialRoot) return true;
    if (nextDepth <= 2 || limits.ponderSearch == 1 || info.failLowCount != 0) return false;
    return limits.pollingEnabled && 3 * elapsed > timing.budgetMs;
}

void continueAfterPonderHit() {
    const std::int64_t now = currentMs();
    const std::int64_t pondered = now - timing.startMs;
    limits.ponderSearch = 0;
    timing.budgetMs = creditedBudget(timing.budgetMs, pondered);
    // As allocateTime bounds it: never more than four budgets, and never more than before.
    timing.hardLimitMs = std::min(timing.hardLimitMs, 4 * timing.budgetMs);
    timing.startMs = now;
}

void clearPonderLine() {
    timing.ponderLine.moves[0] = board::NO_MOVE;
    timing.ponderLine.depth = 0;
}

void chargeClock(std::int64_t elapsed) {
    if (limits.ponderSearch != 0) return;
    chargeClock(search::clockOf(board::sideToMove), elapsed);
}

void chargeClock(Clock& clock, std::int64_t elapsed) {
    clock.timeLeftMs = boundedClock(boundedClock(clock.timeLeftMs) - boundedClock(elapsed));
}

void keepPonderLine(std::int64_t elapsed) {
    timing.ponderLine = currentPv;
    timing.ponderMs = elapsed;
}

}  // namespace search
