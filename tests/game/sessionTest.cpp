// The game session both protocols drive: a game move and its clock, the one think
// call, forgetting what was learnt.
#include <gtest/gtest.h>

#include <cstdint>

#include "board/makeMove.h"
#include "board/position.h"
#include "game/newGame.h"
#include "game/session.h"
#include "gameFixture.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

using gametest::GameTest;

struct ClockCase {
    bool interfaceKeepsClocks;
    int movesToGo;
    int expectedMovesToGo;
    std::int64_t expectedTimeLeft;
};

constexpr ClockCase CLOCK_CASES[] = {
    {false, 5, 4, 100000},   // an ordinary move
    {false, 1, 40, 400000},  // the control's last move refills the clock
    {true, 1, 40, 100000},   // the interface keeps the clock itself
};

class ClockTest : public GameTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    void TearDown() override {
        game::sessionSettings = {};
        GameTest::TearDown();
    }
};

// On the control's last move the new time is added to what is left, 100000 + 300000 = 400000, and
// the count starts again at 40. When the interface keeps the clocks, neither value changes.
TEST_P(ClockTest, aGameMoveCountsAgainstTheMoversControl) {
    game::sessionSettings.interfaceKeepsClocks = GetParam().interfaceKeepsClocks;
    // This is a reference, so the checks after the move see the live clock; Black's clock below is
    // a copy taken before the move.
    search::Clock& white = game::clockOf(board::whiteSide);
    white.controlMoves = 40;
    white.controlTimeMs = 300000;
    white.timeLeftMs = 100000;
    white.movesToGo = GetParam().movesToGo;
    const search::Clock black = game::clockOf(board::blackSide);
    game::playGameMove(gametest::legalMove("e2e4"));
    EXPECT_EQ(white.movesToGo, GetParam().expectedMovesToGo);
    EXPECT_EQ(white.timeLeftMs, GetParam().expectedTimeLeft);
    EXPECT_EQ(game::clockOf(board::blackSide).movesToGo, black.movesToGo);
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    EXPECT_EQ(board::ply, 2);
}
INSTANTIATE_TEST_SUITE_P(Moves, ClockTest, ::testing::ValuesIn(CLOCK_CASES));

using SessionTest = GameTest;

TEST_F(SessionTest, runThinkRecordsTheRunningSearchOnlyWhileItRuns) {
    // Static, so that the lambda can write to it without a capture.
    static game::SearchRun seen;
    search::hooks.reportLine = [](const search::LineReport&) { seen = game::searchRun; };
    // The start position is in reach of the book, and a book move would run no search and report
    // no line.
    game::thinkSettings.bookDisabled = 1;
    const game::ThinkResult result = game::runThink(gametest::thinkRequest());
    // The fixture installs its silent hook only once per program, so it has to be put back by hand
    // for later tests.
    search::hooks.reportLine = [](const search::LineReport&) {};
    EXPECT_EQ(result.end, game::ThinkEnd::SEARCHED);
    EXPECT_TRUE(seen.running);
    EXPECT_TRUE(seen.ownMove);
    EXPECT_EQ(seen.rootSide, &board::whiteSide);
    EXPECT_STREQ(seen.rootFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(game::searchRun.running);
}

// The position before the last move, as the table holds it now.
search::HashProbeResult probeOneMoveBack() {
    // ply is 1 before the first move, so after two moves it is 3 and the last move sits at index
    // 2. At least one move must have been played. Replaying it afterwards leaves the game as the
    // caller had it.
    const board::Move last = board::moveHistory[board::ply - 1];
    board::takeBackMove(last);
    const search::HashProbeResult found = search::hashProbe();
    board::playMove(last);
    return found;
}

TEST_F(SessionTest, forgettingEmptiesTheTableAndMarksTheGameAgainWhenAsked) {
    gametest::playMoves("e2e4 e7e5");
    game::thinkSettings.bookDisabled = 1;
    game::runThink(gametest::thinkRequest());
    ASSERT_NE(search::hashProbe().move, board::NO_MOVE);  // the root's best move
    game::forgetLearned(true);
    EXPECT_EQ(search::hashProbe().move, board::NO_MOVE);
    EXPECT_EQ(probeOneMoveBack().depth, 127);  // a game position, marked for the repetition test
    // Without marking, the same earlier position has no entry at all and the probe falls back to
    // -100.
    game::forgetLearned(false);
    EXPECT_EQ(probeOneMoveBack().depth, -100);
}

}  // namespace
