// Time control: the weight table, the budget and hard limit, the poll and the stop test.
#include <gtest/gtest.h>

#include "movegen/moveList.h"
#include "search/searchState.h"
#include "search/timeControl.h"
#include "searchSupport.h"

namespace searchTest {
namespace {

// The time source of these tests: it stands still until a test moves it.
std::int64_t fakeNowMs = 0;
std::int64_t fakeClock() { return fakeNowMs; }

// Puts a hand-moved clock under the search. White's clock fields start at zero, so a test sets
// just the ones it needs, and a count left at zero means that the number of moves to go is
// unknown.
class TimeControlTest : public SearchTest {
protected:
    void SetUp() override {
        // Must come first: setUpFen clears timing.now, so the fake clock installed below would be
        // lost if the order were reversed.
        SearchTest::SetUp();
        search::buildMoveWeight();
        search::clockOf(board::whiteSide).timeLeftMs = 0;
        search::clockOf(board::whiteSide).movesToGo = 0;
        search::clockOf(board::whiteSide).incrementMs = 0;
        fakeNowMs = 1000000;
        search::timing.now = fakeClock;
        search::timing.startMs = fakeNowMs;
    }
    // search::timing is global and outlives the fixture; without this, a later test could go on
    // reading a clock that stands still.
    void TearDown() override { search::timing.now = nullptr; }
    // Sets the time relative to startMs instead of adding to it, so two calls do not add up:
    // elapse(50) after elapse(10) leaves 50 ms elapsed.
    static void elapse(std::int64_t ms) { fakeNowMs = search::timing.startMs + ms; }
};

TEST(MoveWeightTest, curvePassesItsPointsExactlyAndTheTailWeighsOne) {
    search::buildMoveWeight();
    constexpr int POINTS[][2] = {{1, 20}, {16, 40}, {21, 40}, {36, 32}, {61, 20}, {101, 26}, {132, 1}};
    for (const auto& p : POINTS) EXPECT_EQ(search::moveWeight[p[0]], p[1]) << "move " << p[0];
    EXPECT_EQ(search::moveWeight[0], 0);
    // ASSERT ends the loop at the first wrong move, where EXPECT could report hundreds of them.
    for (int n = 133; n < 500; ++n) ASSERT_EQ(search::moveWeight[n], 1) << "move " << n;
}

// Material units: 8 pawns + queen + knight = 20 per side, so movesToGo = 32.
constexpr const char* TWENTY_UNITS = "1n1qk3/pppppppp/8/8/8/8/PPPPPPPP/1N1QK3 w - - 0 1";

TEST_F(TimeControlTest, suddenDeathSharesTheClockByWeights) {
    setUpFen(TWENTY_UNITS);
    // The second setUpFen has cleared the time source and the limits, so the fake clock and
    // suddenDeath are both set after it.
    search::timing.now = fakeClock;
    search::limits.suddenDeath = 1;
    search::clockOf(board::whiteSide).timeLeftMs = 60000;  // a one-minute game
    search::allocateTime();
    EXPECT_EQ(search::clockOf(board::whiteSide).movesToGo, 32);
    // Weights of moves 1..33 add up to 1163: 20 * 60000 / 1163 = 1031, about a second.
    EXPECT_EQ(search::timing.budgetMs, 1031);
    // (33 * 60000 / 64) * 75 / 100 = 23202, but at most 4 budgets.
    EXPECT_EQ(search::timing.hardLimitMs, 4124);
}

// One call of allocateTime for White: ply, clock and limits go in, budget and hard limit come out.
// The move number follows from the ply: plies 1 and 2 are move 1, ply 3 is move 2.
struct BudgetCase {
    const char* name;
    int ply;
    std::int64_t timeLeftMs;
    // Zero or less means that the count is unknown.
    int movesToGo;
    std::int64_t incrementMs;
    // -1 means no fixed time; 0 is a real fixed time and gives a hard limit of 0.
    std::int64_t moveTimeMs;
    std::int64_t budgetMs;
    std::int64_t hardLimitMs;
};

constexpr BudgetCase BUDGET_CASES[] = {
    // Move 1, 40 to go: 20 * 300000 / (sum of moves 1..41 = 1407) = 4264; (41 * 300000 / 80) * 3 / 4 = 115312 > 4 budgets.
    {"fortyMovesToGo", 1, 300000, 40, 0, -1, 4264, 17056},
    // The increment counts only from ply 3 on (move 2: 22 * 300000 / 1414 = 4667).
    {"incrementFromPlyThree", 3, 300000, 40, 5000, -1, 4667 + 5000, 38668},
    {"noIncrementOnPlyTwo", 2, 300000, 40, 5000, -1, 4264, 17056},
    // Unknown count: this move's weight alone, the whole clock but the overhead.
    {"noCountKnown", 1, 100000, 0, 0, -1, 100000, 100000 - search::DEFAULT_MOVE_OVERHEAD_MS},
    {"negativeCountLikeNone", 1, 100000, -3, 0, -1, 100000, 100000 - search::DEFAULT_MOVE_OVERHEAD_MS},
    // Half a second left: a few milliseconds, or a good part of it for the last move of a control.
    {"halfASecondFortyToGo", 1, 500, 40, 0, -1, 7, 28},
    {"halfASecondLastMoveOfControl", 1, 500, 1, 0, -1, 238, 375},
    // An increment beyond the clock: a short clock, on which a move spends the increment
    // less the overhead only in proportion, (2000 - 40) * 500 / (5 * 2000) = 98.
    {"incrementBeyondTheClock", 3, 500, 0, 2000, -1, 98, 98},
    // Ten increments left: half of what lies beyond five more, 60 + 500 / 2.
    {"tenIncrementsLeft", 81, 1000, 0, 100, -1, 310, 310},
    {"overheadIsNeverSpent", 1, search::DEFAULT_MOVE_OVERHEAD_MS, 0, 0, -1, search::DEFAULT_MOVE_OVERHEAD_MS, 0},
    {"negativeClock", 1, -20000, 10, 0, -1, 0, 0},
    // A fixed time per move is the hard limit itself.
    {"fixedTimeIsTheHardLimit", 1, search::ENDLESS_CLOCK_MS, 1, 0, 1000, 476190000, 1000},
    {"fixedTimeZero", 1, search::ENDLESS_CLOCK_MS, 1, 0, 0, 476190000, 0},
    // Past the table every move weighs 1: the clock is shared evenly, without overflow.
    {"endlessGame", 999, 2000000000, 2000000000, 0, -1, 1907, 7628},
    {"lateMoveManyToGo", 995, 1000000, 9, 0, -1, 100000, 400000},
};

class BudgetTest : public TimeControlTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, budgetAndHardLimit) {
    const BudgetCase& c = GetParam();
    // Overwrites the ply that came with the position. White stays the side to move even for ply 2,
    // which is why the cases fill White's clock throughout.
    board::ply = c.ply;
    search::clockOf(board::whiteSide).timeLeftMs = c.timeLeftMs;
    search::clockOf(board::whiteSide).movesToGo = c.movesToGo;
    search::clockOf(board::whiteSide).incrementMs = c.incrementMs;
    search::limits.moveTimeMs = c.moveTimeMs;
    search::allocateTime();
    EXPECT_EQ(search::timing.budgetMs, c.budgetMs);
    EXPECT_EQ(search::timing.hardLimitMs, c.hardLimitMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, BudgetTest, ::testing::ValuesIn(BUDGET_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Short clocks with an increment, as blitz ends: a move charged its whole hard limit
// and the overhead never leaves less than it found, or than SHORT_CLOCK_INCREMENTS
// increments, however long the game goes on. Without an increment the clock cannot
// last, but the overhead is still never spent.
TEST_F(TimeControlTest, shortClockNeverDrains) {
    setUpFen(TWENTY_UNITS);
    search::timing.now = fakeClock;
    constexpr std::int64_t CLOCKS_MS[] = {100, 200, 300, 500, 700, 1000, 1500, 2000};
    constexpr std::int64_t INCREMENTS_MS[] = {0, 30, 100, 250, 500, 1000};
    const std::int64_t overhead = search::DEFAULT_MOVE_OVERHEAD_MS;
    search::Clock& clock = search::clockOf(board::whiteSide);
    for (const int suddenDeath : {1, 0}) {
        for (const std::int64_t start : CLOCKS_MS) {
            for (const std::int64_t increment : INCREMENTS_MS) {
                SCOPED_TRACE(testing::Message() << "clock " << start << " increment " << increment
                                                << (suddenDeath ? " sudden death" : " no count"));
                search::limits.suddenDeath = suddenDeath;
                clock.movesToGo = 0;
                clock.timeLeftMs = start;
                clock.incrementMs = increment;
                const std::int64_t floor = std::min(start, search::SHORT_CLOCK_INCREMENTS * increment);
                for (int move = 0; move < 200; ++move) {
                    board::ply = 2 * (40 + move) + 1;
                    search::allocateTime();
                    const std::int64_t left = clock.timeLeftMs;
                    const std::int64_t spendable = std::max<std::int64_t>(left - overhead, 0);
                    ASSERT_LE(search::timing.hardLimitMs, spendable) << "move " << move;
                    if (increment <= overhead) break;
                    if (left < search::SHORT_CLOCK_INCREMENTS * increment) {
                        ASSERT_LE(search::timing.hardLimitMs + overhead, increment) << "move " << move;
                    }
                    clock.timeLeftMs = left - search::timing.hardLimitMs - overhead + increment;
                    ASSERT_GE(clock.timeLeftMs, floor) << "move " << move;
                }
            }
        }
    }
}

// The overhead that the interface sets is kept back from the clock, up to its maximum.
TEST_F(TimeControlTest, moveOverheadIsKeptBack) {
    constexpr std::int64_t CASES[][2] = {{0, 8000}, {40, 7960}, {1000, 7000}, {5000, 3000}, {99999, 3000}};
    for (const auto& c : CASES) {
        search::limits.moveOverheadMs = c[0];
        search::clockOf(board::whiteSide).timeLeftMs = 8000;  // no count known: the whole clock
        search::allocateTime();
        EXPECT_EQ(search::timing.hardLimitMs, c[1]) << "overhead " << c[0];
    }
}

// The credit given when a finished ponder search had guessed the opponent's reply: its time comes
// off the budget of the move now to be searched.
struct PonderHitCase {
    const char* name;
    bool predicted;
    std::int64_t ponderMs;
    std::int64_t budgetMs;
};

// With 100000 ms left and no move count, the budget before the credit is the whole clock. 30000 ms
// of pondering leave 70000; 500000 ms would take it below zero, so a tenth, 10000, remains. A
// different reply leaves the full 100000.
constexpr PonderHitCase PONDER_HIT_CASES[] = {
    {"shrinksByThePonderTime", true, 30000, 70000},
    {"keepsATenthOfTheBudget", true, 500000, 10000},
    {"otherReplyGetsNoCredit", false, 30000, 100000},
};

class PonderHitTest : public TimeControlTest, public ::testing::WithParamInterface<PonderHitCase> {};

TEST_P(PonderHitTest, creditsThePredictedReply) {
    const PonderHitCase& c = GetParam();
    const board::Move reply = board::makeMoveWord(sq("e7"), sq("e5"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP);
    // allocateTime compares this last played move with the first move of the ponder line. The word
    // is never played, so it need not fit the bare kings on the board.
    board::moveHistory[board::ply - 1] = reply;
    // Adding 1 gives a move word that differs from the reply, which is all that a wrong prediction
    // needs.
    search::timing.ponderLine.moves[0] = c.predicted ? reply : reply + 1;
    search::timing.ponderMs = c.ponderMs;
    search::clockOf(board::whiteSide).timeLeftMs = 100000;
    search::allocateTime();
    EXPECT_EQ(search::timing.budgetMs, c.budgetMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, PonderHitTest, ::testing::ValuesIn(PONDER_HIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// UCI's ponderhit: the running ponder search goes on as the own search. What it has
// pondered comes off its budget as the ponder credit above; the hard limit, counted
// from the ponder hit, never grows. Move 1 with 40 to go: budget 4264, hard limit 17056.
struct RunningPonderHitCase {
    const char* name;
    std::int64_t ponderedMs;
    std::int64_t budgetMs;
    std::int64_t hardLimitMs;
};

// The floor is a tenth of the original budget: 4264 - 4000 = 264 lies below 426, so 426 stays. The
// hard limit follows the shortened budget at four times its size, 4 * 3264 = 13056 and 4 * 426 =
// 1704.
constexpr RunningPonderHitCase RUNNING_PONDER_HIT_CASES[] = {
    {"hitAtOnce", 0, 4264, 17056},
    {"pondered1sComesOff", 1000, 3264, 13056},
    {"ponderedLongerKeepsATenth", 4000, 426, 1704},
    {"ponderedBeyondTheClock", 400000, 426, 1704},
};

class RunningPonderHitTest : public TimeControlTest, public ::testing::WithParamInterface<RunningPonderHitCase> {};

TEST_P(RunningPonderHitTest, ponderTimeShortensTheMove) {
    const RunningPonderHitCase& c = GetParam();
    board::ply = 1;
    search::clockOf(board::whiteSide).timeLeftMs = 300000;
    search::clockOf(board::whiteSide).movesToGo = 40;
    search::limits.ponderSearch = 1;
    // Budget and hard limit are worked out at the start of pondering; continueAfterPonderHit later
    // shortens these values.
    search::allocateTime();
    // Must precede the ponder hit, which takes the time since startMs as the pondered time and
    // then moves startMs to the present.
    elapse(c.ponderedMs);
    search::continueAfterPonderHit();
    EXPECT_EQ(search::limits.ponderSearch, 0);
    EXPECT_EQ(search::timing.startMs, fakeNowMs);  // the clock runs from the ponder hit
    EXPECT_EQ(search::timing.budgetMs, c.budgetMs);
    EXPECT_EQ(search::timing.hardLimitMs, c.hardLimitMs);
    search::limits.ponderSearch = 0;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunningPonderHitTest, ::testing::ValuesIn(RUNNING_PONDER_HIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct PollCase {
    const char* name;
    bool polling;
    int rootDepth;
    bool input;
    std::int64_t hardLimitMs;
    std::int64_t elapsedMs;
    int ponder;
    int abort;
};

// The limit counts as reached when elapsed equals it: 50 of 50 ms aborts, 49 does not. Waiting
// input aborts from root depth 3 on, while the hard limit already works at depth 2. Depth 1 runs
// through even with input waiting and the limit passed, so that the search has a move to play.
constexpr PollCase POLL_CASES[] = {
    {"inputAbortsBeyondDepthTwo", true, 3, true, 100, 0, 0, 1},
    {"inputWaitsOutDepthTwo", true, 2, true, 100, 0, 0, 0},
    {"depthTwoStopsAtTheHardLimit", true, 2, false, 50, 50, 0, 1},
    {"depthOneNeverPolls", true, 1, true, 0, 10, 0, 0},
    {"hardLimitReached", true, 3, false, 50, 50, 0, 1},
    {"hardLimitNotYetReached", true, 3, false, 50, 49, 0, 0},
    {"ponderingIgnoresTheClock", true, 3, false, 0, 10, 1, 0},
    {"pollingOffIgnoresInputAndClock", false, 3, true, 0, 10, 0, 0},
};

class PollTest : public TimeControlTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTest, setsTheAbortFlag) {
    const PollCase& c = GetParam();
    // setUpFen turns polling off for the other tests, so each case sets it here, after the set-up.
    search::limits.pollingEnabled = c.polling;
    search::info.rootDepth = c.rootDepth;
    inputWaiting = c.input;
    search::timing.hardLimitMs = c.hardLimitMs;
    search::limits.ponderSearch = c.ponder;
    elapse(c.elapsedMs);
    // Cleared right before the poll, so that a flag found afterwards was set by this call.
    search::info.abortSearch = 0;
    search::pollInput();
    EXPECT_EQ(search::info.abortSearch, c.abort);
}

INSTANTIATE_TEST_SUITE_P(Cases, PollTest, ::testing::ValuesIn(POLL_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The state that stopIterating looks at between two iterations; nextDepth is the depth about to
// begin, not the one just finished.
struct StopCase {
    const char* name;
    bool hasMove;
    int nextDepth;
    int score;
    int rootMoves;
    int abort;
    int failLows;
    int ponder;
    std::int64_t budgetMs;
    std::int64_t moveTimeMs;
    std::int64_t elapsedMs;
    bool stop;
};

// The rows fix which rule wins. Having no move outranks even an abort; a mate score ends pondering
// too; a single root move or a spent fixed time stops before depth 2, which a spent budget does
// not. Otherwise the next depth is begun unless more than a third of the budget is gone: 10000 ms
// is more than a third of 29999 but exactly a third of 30000, so the first stops and the second
// goes on.
constexpr StopCase STOP_CASES[] = {
    {"noMoveYet", false, 5, 0, 20, 1, 0, 0, 100000, -1, 0, false},
    {"aborted", true, 5, 0, 20, 1, 0, 0, 100000, -1, 0, true},
    {"beyondMaxDepth", true, 11, 0, 20, 0, 0, 0, 100000, -1, 0, true},
    {"mateFoundEvenWhilePondering", true, 5, -32760, 20, 0, 0, 1, 100000, -1, 0, true},
    {"singleMove", true, 2, 0, 1, 0, 0, 0, 100000, -1, 0, true},
    {"fixedTimeSpent", true, 5, 0, 20, 0, 0, 0, 100000, 700, 700, true},
    {"fixedTimeLeft", true, 5, 0, 20, 0, 0, 0, 100000, 700, 699, false},
    {"fixedTimeSpentBeforeDepthTwo", true, 2, 0, 20, 0, 0, 0, 100000, 0, 0, true},
    {"depthTwoAlwaysRuns", true, 2, 0, 20, 0, 0, 0, 0, -1, 10000, false},
    {"ponderingGoesOn", true, 5, 0, 20, 0, 0, 1, 0, -1, 10000, false},
    {"unresolvedFailLowGoesOn", true, 5, 0, 20, 0, 1, 0, 0, -1, 10000, false},
    {"thirdOfTheBudgetUsed", true, 5, 0, 20, 0, 0, 0, 29999, -1, 10000, true},
    {"thirdOfTheBudgetNotYetUsed", true, 5, 0, 20, 0, 0, 0, 30000, -1, 10000, false},
};

class StopTest : public TimeControlTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, decidesBetweenIterations) {
    const StopCase& c = GetParam();
    search::limits.pollingEnabled = true;
    // The beyondMaxDepth row relies on this 10: its next depth is 11.
    search::limits.maxDepth = 10;
    // The word only has to differ from NO_MOVE; it is not played on the board.
    search::currentPv.moves[0] = c.hasMove ? 0x01020304u : board::NO_MOVE;
    search::currentPv.score = c.score;
    // Written straight into the list's count, since no root moves are generated here; a count of 1
    // makes the singleMove row.
    movegen::plyMoveCount[1] = c.rootMoves;
    search::info.abortSearch = c.abort;
    search::info.failLowCount = c.failLows;
    search::limits.ponderSearch = c.ponder;
    search::timing.budgetMs = c.budgetMs;
    search::limits.moveTimeMs = c.moveTimeMs;
    elapse(c.elapsedMs);
    EXPECT_EQ(search::stopIterating(c.nextDepth), c.stop);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTest, ::testing::ValuesIn(STOP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A node budget ends the search at the poll and between iterations, with or
// without polling, at any depth once a move is in hand.
TEST_F(TimeControlTest, nodeLimitEndsTheSearch) {
    search::limits.nodeLimit = 1000;
    search::timing.hardLimitMs = 100000;
    search::currentPv.moves[0] = 0x01020304u;
    movegen::plyMoveCount[1] = 20;
    struct {
        bool polling;
        int rootDepth;
        std::uint64_t nodes;
        int abort;
    } const cases[] = {{true, 2, 999, 0}, {true, 2, 1000, 1}, {false, 3, 1000, 1}, {true, 1, 5000, 1}};
    for (const auto& c : cases) {
        search::limits.pollingEnabled = c.polling;
        search::info.rootDepth = c.rootDepth;
        search::info.nodeCount = c.nodes;
        search::info.abortSearch = 0;
        search::pollInput();
        EXPECT_EQ(search::info.abortSearch, c.abort) << c.nodes << " at depth " << c.rootDepth;
        search::info.abortSearch = 0;
        EXPECT_EQ(search::stopIterating(3), c.nodes >= 1000) << c.nodes;
    }
    search::limits.nodeLimit = 0;
}

// At a node rate every time is the nodes' time: the hard limit, the thinking lines
// and the clock charge read it, whatever the real clock says.
TEST_F(TimeControlTest, nodeRateStandsForTheClock) {
    search::limits.nodeRate = 2000;
    search::limits.pollingEnabled = true;
    search::timing.hardLimitMs = 1000;
    search::info.rootDepth = 3;
    elapse(60000);
    inputWaiting = false;
    search::info.nodeCount = 1999;
    EXPECT_EQ(search::elapsedMs(), 999);
    search::pollInput();
    EXPECT_EQ(search::info.abortSearch, 0);
    search::info.nodeCount = 2000;
    search::pollInput();
    EXPECT_EQ(search::info.abortSearch, 1);
    search::info.nodeCount = 3000;
    EXPECT_EQ(search::elapsedMs(), 1500);
    search::limits.nodeRate = 0;
    EXPECT_EQ(search::elapsedMs(), 60000);
}

TEST_F(TimeControlTest, chargeAndPonderBookkeeping) {
    search::clockOf(board::whiteSide).timeLeftMs = 10000;
    search::limits.ponderSearch = 1;
    // While pondering, the time is the opponent's, so White's clock stays at 10000. The same
    // charge outside pondering takes it to 10000 - 3250 = 6750.
    search::chargeClock(3250);
    EXPECT_EQ(search::clockOf(board::whiteSide).timeLeftMs, 10000);
    search::limits.ponderSearch = 0;
    search::chargeClock(3250);
    EXPECT_EQ(search::clockOf(board::whiteSide).timeLeftMs, 6750);

    search::currentPv.moves[0] = 0x01020304u;
    // A depth other than 0, so that the zero expected after clearPonderLine shows a real reset.
    search::currentPv.depth = 6;
    // Keeps the current line together with the time spent on it, the two values from which
    // allocateTime works out the ponder credit.
    search::keepPonderLine(9123);
    EXPECT_EQ(search::timing.ponderLine.moves[0], 0x01020304u);
    EXPECT_EQ(search::timing.ponderMs, 9123);
    search::clearPonderLine();
    EXPECT_EQ(search::timing.ponderLine.moves[0], board::NO_MOVE);
    EXPECT_EQ(search::timing.ponderLine.depth, 0);
}

}  // namespace
}  // namespace searchTest
