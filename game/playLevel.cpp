// Play levels: the plan of each rating, the choice among the best lines, the pace.
#include "game/playLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "game/think.h"
#include "platform/clock.h"
#include "search/root.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace game {

PlayLevel playLevel;

namespace {

constexpr int PAWN = 256;

// The plan at every 200 rating points, measured against rated opponents; a rating
// between two rows takes the geometric mean of their budgets and the linear mean of
// the rest. Lower levels find less (the budget) and choose worse moves more often
// (the spread and the worst loss).
struct PlanRow {
    int elo;
    std::uint64_t nodes;
    int spreadCentipawns;
    int worstLossCentipawns;
};
constexpr PlanRow PLAN_ROWS[] = {
    {800, 700, 75, 380},     {1000, 2000, 60, 300},   {1200, 5000, 47, 240}, {1400, 12000, 35, 180},
    {1600, 45000, 20, 110},  {1800, 180000, 10, 60},  {2000, 400000, 0, 0},
};
constexpr int PLAN_ROW_COUNT = static_cast<int>(sizeof PLAN_ROWS / sizeof PLAN_ROWS[0]);
constexpr int LEVEL_LINES = 4;

int toScore(int centipawns) { return centipawns * PAWN / 100; }

std::mt19937_64& levelRandom() {
    // Seeded once per process from the system, so that games at a level differ.
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

double randomDraw() { return std::uniform_real_distribution<double>(0.0, 1.0)(levelRandom()); }

bool isMateScore(int score) { return score > search::MATE_BOUND || score < -search::MATE_BOUND; }

}  // namespace

int effectiveElo() {
    const int byRating = playLevel.limitStrength ? playLevel.elo : LEVEL_ELO_MAX;
    return std::min(byRating, eloOfSkill(std::clamp(playLevel.skill, 0, SKILL_LEVEL_MAX)));
}

bool strengthLimited() { return effectiveElo() < LEVEL_ELO_MAX; }

LevelPlan levelPlan(int elo) {
    const int rating = std::clamp(elo, LEVEL_ELO_MIN, LEVEL_ELO_MAX);
    int row = 0;
    while (row + 2 < PLAN_ROW_COUNT && PLAN_ROWS[row + 1].elo <= rating) ++row;
    const PlanRow& low = PLAN_ROWS[row];
    const PlanRow& high = PLAN_ROWS[row + 1];
    const double t = static_cast<double>(rating - low.elo) / (high.elo - low.elo);
    LevelPlan plan;
    const double nodes = static_cast<double>(low.nodes) * std::pow(static_cast<double>(high.nodes) / low.nodes, t);
    plan.nodes = static_cast<std::uint64_t>(nodes + 0.5);
    plan.lines = LEVEL_LINES;
    plan.spread = toScore(static_cast<int>(std::lround(low.spreadCentipawns + t * (high.spreadCentipawns - low.spreadCentipawns))));
    plan.worstLoss =
        toScore(static_cast<int>(std::lround(low.worstLossCentipawns + t * (high.worstLossCentipawns - low.worstLossCentipawns))));
    return plan;
}

bool beginLevelSearch(bool analysing) {
    if (!strengthLimited() || analysing) return false;
    const LevelPlan plan = levelPlan(effectiveElo());
    search::limits.nodeLimit = search::limits.nodeLimit != 0 ? std::min(search::limits.nodeLimit, plan.nodes) : plan.nodes;
    search::limits.multiPv = plan.lines;
    return true;
}

int chooseLevelLine(double draw) {
    const int count = search::pvLineCount;
    if (count <= 1) return -1;
    const int best = search::pvLines[0].score;
    if (isMateScore(best)) return -1;
    const LevelPlan plan = levelPlan(effectiveElo());
    double weights[search::MAX_PV_LINES] = {};
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const int loss = best - search::pvLines[i].score;
        if (search::pvLines[i].moves[0] == board::NO_MOVE || isMateScore(search::pvLines[i].score) ||
            loss > plan.worstLoss) {
            continue;
        }
        weights[i] = plan.spread > 0 ? std::exp(-static_cast<double>(loss) / plan.spread) : (loss == 0 ? 1.0 : 0.0);
        total += weights[i];
    }
    if (total <= 0) return -1;
    double point = std::clamp(draw, 0.0, 1.0) * total;
    for (int i = 0; i < count; ++i) {
        if (weights[i] <= 0) continue;
        if (point < weights[i]) return i;
        point -= weights[i];
    }
    return 0;
}

void playLevelChoice() {
    const int chosen = chooseLevelLine(randomDraw());
    if (chosen >= 0) search::currentPv = search::pvLines[chosen];
}

void paceLevelMove() {
    // Only against a real clock: a node rate, a search without polling or a ponder
    // search has no time to fill.
    if (!search::limits.pollingEnabled || search::limits.nodeRate != 0 || search::limits.ponderSearch != 0) return;
    const std::int64_t share = static_cast<std::int64_t>(static_cast<double>(search::timing.budgetMs) * (0.2 + 0.4 * randomDraw()));
    const std::int64_t target = std::min(share, search::timing.hardLimitMs);
    std::int64_t waitMs = target - search::elapsedMs();
    if (waitMs <= 0) return;
    // The wait is counted on the monotonic clock itself, so that it ends whatever clock
    // the search reads.
    const std::int64_t end = platform::monotonicMilliseconds() + waitMs;
    constexpr int STEP_MS = 5;
    while (!search::hooks.inputIsWaiting()) {
        const std::int64_t left = end - platform::monotonicMilliseconds();
        if (left <= 0) break;
        platform::sleepMilliseconds(static_cast<int>(std::min<std::int64_t>(left, STEP_MS)));
    }
}

}  // namespace game
