// Time control in whole seconds of a monotonic clock: the budget of a search, the
// stop test between iterations, the input poll inside them and the clock charge.
#include "search/timeControl.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "board/position.h"
#include "movegen/moveList.h"
#include "search/searchHooks.h"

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

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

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

}  // namespace

SearchLimits limits;
Clock clocks[2];
TimeBudget timing;
int moveWeight[500] = {};

void buildMoveWeight() {
    moveWeight[0] = 0;
    for (int n = 1; n < MOVE_WEIGHT_COUNT; ++n) moveWeight[n] = n <= 132 ? MOVE_WEIGHT_CURVE[n - 1] : 1;
}

std::int64_t currentSeconds() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceStart).count();
}

int elapsedSeconds() { return clampToInt(std::max<std::int64_t>(0, currentSeconds() - timing.startTime)); }

void allocateTime() {
    board::SideState* side = board::sideToMove;
    const std::int64_t moveNumber = (static_cast<std::int64_t>(board::ply) + 1) / 2;
    if (limits.suddenDeath) search::clockOf(side).movesToGo = 12 + std::min(materialUnits(board::whiteSide), materialUnits(board::blackSide));

    // A count of 0 or less means none is known: the budget then rests on this move alone.
    const std::int64_t movesToGo = search::clockOf(side).movesToGo;
    std::int64_t weights = weightSum(moveNumber, moveNumber + std::max<std::int64_t>(movesToGo, 0));
    if (weights < 1) weights = 1;
    std::int64_t budget = weightOf(moveNumber) * search::clockOf(side).timeLeft / weights;
    if (board::ply > 2) budget += search::clockOf(side).increment;
    budget = std::clamp<std::int64_t>(budget, 0, INT_MAX);

    // Ponder hit: the time already spent on this very position is used up.
    if (limits.ponderSearch == 0 && timing.ponderLine.moves[0] != board::NO_MOVE && board::ply >= 1 &&
        timing.ponderLine.moves[0] == board::moveHistory[board::ply - 1]) {
        budget -= timing.ponderSeconds;
        if (budget <= 0) budget = 1;
    }
    timing.budget = clampToInt(budget);

    std::int64_t hard = budget;
    if (movesToGo > 0) {
        std::int64_t h = (movesToGo + 1) * search::clockOf(side).timeLeft / (2 * movesToGo);
        if (h > 1) h = h * 75 / 100;
        hard = std::min(h, 4 * budget);
    }
    timing.hardLimit = clampToInt(hard);
    // Too little left to risk an iteration beyond depth 2.
    if (search::clockOf(side).timeLeft <= 4) timing.hardLimit = 0;
}

void pollInput() {
    if (info.rootDepth <= 2 || !limits.pollingEnabled) return;
    bool waiting = hooks.inputIsWaiting();
    bool outOfTime = limits.ponderSearch == 0 &&
                     static_cast<std::uint32_t>(elapsedSeconds()) >= static_cast<std::uint32_t>(timing.hardLimit);
    info.abortSearch = waiting || outOfTime ? 1 : 0;
}

void pollCountdownExpired() {
    info.pollCountdown = info.pollInterval > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(info.pollInterval);
    pollInput();
}

bool stopIterating(int nextDepth) {
    if (currentPv.moves[0] == board::NO_MOVE) return false;
    // Without polling (bench, tests) the clock never decides, so every run repeats.
    const std::uint64_t elapsed = limits.pollingEnabled ? static_cast<std::uint32_t>(elapsedSeconds()) : 0;
    if (info.abortSearch || nextDepth > limits.maxDepth) return true;
    if (limits.pollingEnabled && elapsed >= static_cast<std::uint32_t>(limits.moveTimeLimit)) return true;
    if (currentPv.score > MATE_BOUND || currentPv.score < -MATE_BOUND) return true;
    if (movegen::plyMoveCount[1] <= 1) return true;
    if (nextDepth <= 2 || limits.ponderSearch == 1 || info.failLowCount != 0) return false;
    return limits.pollingEnabled && 3 * elapsed > static_cast<std::uint32_t>(timing.budget);
}

void clearPonderLine() {
    timing.ponderLine.moves[0] = board::NO_MOVE;
    timing.ponderLine.depth = 0;
}

void chargeClock(int elapsed) {
    if (limits.ponderSearch != 0) return;
    search::clockOf(board::sideToMove).timeLeft = clampToInt(static_cast<std::int64_t>(search::clockOf(board::sideToMove).timeLeft) - elapsed);
}

void keepPonderLine(int elapsed) {
    timing.ponderLine = currentPv;
    timing.ponderSeconds = elapsed;
}

}  // namespace search
