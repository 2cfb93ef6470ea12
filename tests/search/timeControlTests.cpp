// Time control: the weight table, the budget and hard limit, the poll and the stop test.
#include <gtest/gtest.h>

#include "movegen/moveList.h"
#include "search/searchState.h"
#include "search/timeControl.h"
#include "searchSupport.h"

namespace searchTest {
namespace {

class TimeControlTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        search::buildMoveWeight();
        search::clockOf(board::whiteSide).timeLeft = 0;
        search::clockOf(board::whiteSide).movesToGo = 0;
        search::clockOf(board::whiteSide).increment = 0;
    }
};

TEST(MoveWeightTest, curvePassesItsPointsExactlyAndTheTailWeighsOne) {
    search::buildMoveWeight();
    constexpr int POINTS[][2] = {{1, 20}, {16, 40}, {21, 40}, {36, 32}, {61, 20}, {101, 26}, {132, 1}};
    for (const auto& p : POINTS) EXPECT_EQ(search::moveWeight[p[0]], p[1]) << "move " << p[0];
    EXPECT_EQ(search::moveWeight[0], 0);
    for (int n = 133; n < 500; ++n) ASSERT_EQ(search::moveWeight[n], 1) << "move " << n;
}

// Material units: 8 pawns + queen + knight = 20 per side, so movesToGo = 32.
constexpr const char* TWENTY_UNITS = "1n1qk3/pppppppp/8/8/8/8/PPPPPPPP/1N1QK3 w - - 0 1";

TEST_F(TimeControlTest, suddenDeathSharesTheClockByWeights) {
    setUpFen(TWENTY_UNITS);
    search::limits.suddenDeath = 1;
    search::clockOf(board::whiteSide).timeLeft = 60;
    search::allocateTime();
    EXPECT_EQ(search::clockOf(board::whiteSide).movesToGo, 32);
    // Weights of moves 1..33 add up to 1163: 20 * 60 / 1163 = 1.
    EXPECT_EQ(search::timing.budget, 1);
    // (33 * 60 / 64) * 75 / 100 = 22, but at most 4 budgets.
    EXPECT_EQ(search::timing.hardLimit, 4);
}

struct BudgetCase {
    const char* name;
    int ply;
    int timeLeft;
    int movesToGo;
    int increment;
    int budget;
    int hardLimit;
};

constexpr BudgetCase BUDGET_CASES[] = {
    // Move 1, 40 to go: 20 * 300 / (sum of moves 1..41 = 1407) = 4; (41 * 300 / 80) * 3 / 4 = 114 > 16.
    {"fortyMovesToGo", 1, 300, 40, 0, 4, 16},
    // The increment counts only from ply 3 on.
    {"incrementFromPlyThree", 3, 300, 40, 5, 4 + 5, 36},
    {"noIncrementOnPlyTwo", 2, 300, 40, 5, 4, 16},
    // Unknown count: this move's weight alone, the whole clock.
    {"noCountKnown", 1, 100, 0, 0, 100, 100},
    {"negativeCountLikeNone", 1, 100, -3, 0, 100, 100},
    {"fourSecondsLeft", 1, 4, 0, 0, 4, 0},
    {"fiveSecondsLeft", 1, 5, 0, 0, 5, 5},
    {"negativeClock", 1, -20, 10, 0, 0, 0},
    // Past the table every move weighs 1: the clock is shared evenly, without overflow.
    {"endlessGame", 999, 2000000000, 2000000000, 0, 0, 0},
    {"lateMoveManyToGo", 995, 1000, 9, 0, 100, 400},
};

class BudgetTest : public TimeControlTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, budgetAndHardLimit) {
    const BudgetCase& c = GetParam();
    board::ply = c.ply;
    search::clockOf(board::whiteSide).timeLeft = c.timeLeft;
    search::clockOf(board::whiteSide).movesToGo = c.movesToGo;
    search::clockOf(board::whiteSide).increment = c.increment;
    search::allocateTime();
    EXPECT_EQ(search::timing.budget, c.budget);
    EXPECT_EQ(search::timing.hardLimit, c.hardLimit);
}

INSTANTIATE_TEST_SUITE_P(Cases, BudgetTest, ::testing::ValuesIn(BUDGET_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct PonderHitCase {
    const char* name;
    bool predicted;
    int ponderSeconds;
    int budget;
};

constexpr PonderHitCase PONDER_HIT_CASES[] = {
    {"shrinksByThePonderTime", true, 30, 70},
    {"staysAtLeastOneSecond", true, 500, 1},
    {"otherReplyGetsNoCredit", false, 30, 100},
};

class PonderHitTest : public TimeControlTest, public ::testing::WithParamInterface<PonderHitCase> {};

TEST_P(PonderHitTest, creditsThePredictedReply) {
    const PonderHitCase& c = GetParam();
    const board::Move reply = board::makeMoveWord(sq("e7"), sq("e5"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP);
    board::moveHistory[board::ply - 1] = reply;
    search::timing.ponderLine.moves[0] = c.predicted ? reply : reply + 1;
    search::timing.ponderSeconds = c.ponderSeconds;
    search::clockOf(board::whiteSide).timeLeft = 100;
    search::allocateTime();
    EXPECT_EQ(search::timing.budget, c.budget);
}

INSTANTIATE_TEST_SUITE_P(Cases, PonderHitTest, ::testing::ValuesIn(PONDER_HIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct PollCase {
    const char* name;
    bool polling;
    int rootDepth;
    bool input;
    int hardLimit;
    int ponder;
    int abort;
};

constexpr PollCase POLL_CASES[] = {
    {"inputAbortsBeyondDepthTwo", true, 3, true, 100, 0, 1},
    {"depthTwoNeverPolls", true, 2, true, 0, 0, 0},
    {"hardLimitReached", true, 3, false, 0, 0, 1},
    {"ponderingIgnoresTheClock", true, 3, false, 0, 1, 0},
    {"timeLeft", true, 3, false, 100, 0, 0},
    {"pollingOffIgnoresInputAndClock", false, 3, true, 0, 0, 0},
};

class PollTest : public TimeControlTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTest, setsTheAbortFlag) {
    const PollCase& c = GetParam();
    search::limits.pollingEnabled = c.polling;
    search::info.rootDepth = c.rootDepth;
    inputWaiting = c.input;
    search::timing.hardLimit = c.hardLimit;
    search::limits.ponderSearch = c.ponder;
    search::timing.startTime = search::currentSeconds();
    search::info.abortSearch = 0;
    search::pollInput();
    EXPECT_EQ(search::info.abortSearch, c.abort);
}

INSTANTIATE_TEST_SUITE_P(Cases, PollTest, ::testing::ValuesIn(POLL_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct StopCase {
    const char* name;
    bool hasMove;
    int nextDepth;
    int score;
    int rootMoves;
    int abort;
    int failLows;
    int ponder;
    int timeBudget;
    int moveTimeLimit;
    int elapsed;
    bool stop;
};

constexpr StopCase STOP_CASES[] = {
    {"noMoveYet", false, 5, 0, 20, 1, 0, 0, 100, -1, 0, false},
    {"aborted", true, 5, 0, 20, 1, 0, 0, 100, -1, 0, true},
    {"beyondMaxDepth", true, 11, 0, 20, 0, 0, 0, 100, -1, 0, true},
    {"mateFoundEvenWhilePondering", true, 5, -32760, 20, 0, 0, 1, 100, -1, 0, true},
    {"singleMove", true, 2, 0, 1, 0, 0, 0, 100, -1, 0, true},
    {"fixedTimeSpent", true, 5, 0, 20, 0, 0, 0, 100, 7, 7, true},
    {"fixedTimeLeft", true, 5, 0, 20, 0, 0, 0, 100, 7, 6, false},
    {"depthTwoAlwaysRuns", true, 2, 0, 20, 0, 0, 0, 0, -1, 10, false},
    {"ponderingGoesOn", true, 5, 0, 20, 0, 0, 1, 0, -1, 10, false},
    {"unresolvedFailLowGoesOn", true, 5, 0, 20, 0, 1, 0, 0, -1, 10, false},
    {"thirdOfTheBudgetUsed", true, 5, 0, 20, 0, 0, 0, 29, -1, 10, true},
    {"thirdOfTheBudgetNotYetUsed", true, 5, 0, 20, 0, 0, 0, 30, -1, 10, false},
};

class StopTest : public TimeControlTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, decidesBetweenIterations) {
    const StopCase& c = GetParam();
    search::limits.pollingEnabled = true;
    search::limits.maxDepth = 10;
    search::currentPv.moves[0] = c.hasMove ? 0x01020304u : board::NO_MOVE;
    search::currentPv.score = c.score;
    movegen::plyMoveCount[1] = c.rootMoves;
    search::info.abortSearch = c.abort;
    search::info.failLowCount = c.failLows;
    search::limits.ponderSearch = c.ponder;
    search::timing.budget = c.timeBudget;
    search::limits.moveTimeLimit = c.moveTimeLimit;
    search::timing.startTime = search::currentSeconds() - c.elapsed;
    EXPECT_EQ(search::stopIterating(c.nextDepth), c.stop);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTest, ::testing::ValuesIn(STOP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimeControlTest, chargeAndPonderBookkeeping) {
    search::clockOf(board::whiteSide).timeLeft = 10;
    search::limits.ponderSearch = 1;
    search::chargeClock(3);
    EXPECT_EQ(search::clockOf(board::whiteSide).timeLeft, 10);
    search::limits.ponderSearch = 0;
    search::chargeClock(3);
    EXPECT_EQ(search::clockOf(board::whiteSide).timeLeft, 7);

    search::currentPv.moves[0] = 0x01020304u;
    search::currentPv.depth = 6;
    search::keepPonderLine(9);
    EXPECT_EQ(search::timing.ponderLine.moves[0], 0x01020304u);
    EXPECT_EQ(search::timing.ponderSeconds, 9);
    search::clearPonderLine();
    EXPECT_EQ(search::timing.ponderLine.moves[0], board::NO_MOVE);
    EXPECT_EQ(search::timing.ponderLine.depth, 0);
}

}  // namespace
}  // namespace searchTest
