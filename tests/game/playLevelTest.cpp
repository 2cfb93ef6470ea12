/*
 * Follows a playing level from its settings to the move played. The settings give one effective
 * rating, the rating gives a plan of nodes, lines, spread and worst loss, and think searches under
 * that plan and picks one of the lines found. The rating, plan and choice tests call those steps
 * directly without a search, while LevelTest runs whole searches from a loaded position. All of
 * them work through the global playLevel, so the tests that set it put the defaults back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/position.h"
#include "game/newGame.h"
#include "game/playLevel.h"
#include "game/session.h"
#include "game/think.h"
#include "gameFixture.h"
#include "movegen/legalMoves.h"
#include "search/root.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

using board::NO_MOVE;
using gametest::GameTest;

// Off the book's lines: a quiet position with many reasonable moves.
constexpr const char* ITALIAN_WHITE = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
// The rook takes the queen; every other move leaves it a queen down.
constexpr const char* HANGING_QUEEN = "4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1";

// The rating counts only when limitStrength is set, the skill counts either way, and the lower of
// the two wins. A limited 1900 with skill 10, which is worth 1400, gives 1400; a limited 1100 with
// the same skill gives 1100.
struct EloCase {
    const char* name;
    bool limitStrength;
    int elo;
    int skill;
    int effective;
};

const EloCase ELO_CASES[] = {
    {"defaultsAreFullStrength", false, game::LEVEL_ELO_MAX, game::SKILL_LEVEL_MAX, game::LEVEL_ELO_MAX},
    {"eloCountsOnlyWhenLimited", false, 1000, game::SKILL_LEVEL_MAX, game::LEVEL_ELO_MAX},
    {"limitedElo", true, 1000, game::SKILL_LEVEL_MAX, 1000},
    {"skillZeroIsTheLowestRating", false, game::LEVEL_ELO_MAX, 0, game::LEVEL_ELO_MIN},
    {"skillTenIsHalfWay", false, game::LEVEL_ELO_MAX, 10, 1400},
    {"theWeakerOfTheTwo", true, 1100, 10, 1100},
    {"theWeakerOfTheTwoSkill", true, 1900, 10, 1400},
};

class EloTest : public ::testing::TestWithParam<EloCase> {};

TEST_P(EloTest, effectiveRating) {
    const EloCase& c = GetParam();
    game::playLevel = {.limitStrength = c.limitStrength, .elo = c.elo, .skill = c.skill};
    EXPECT_EQ(game::effectiveElo(), c.effective);
    EXPECT_EQ(game::strengthLimited(), c.effective < game::LEVEL_ELO_MAX);
    game::playLevel = {};
}

INSTANTIATE_TEST_SUITE_P(Level, EloTest, ::testing::ValuesIn(ELO_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LevelPlanTest, lowerLevelsSearchLessAndChooseMoreFreely) {
    game::LevelPlan previous = game::levelPlan(game::LEVEL_ELO_MIN);
    EXPECT_GT(previous.nodes, 0u);
    // Each plan is compared with the one 50 points below it. The node budget must rise at every
    // step, but spread and worst loss may stay level between neighbours. More than one line is
    // needed because a single line would leave nothing to choose from.
    for (int elo = game::LEVEL_ELO_MIN + 50; elo < game::LEVEL_ELO_MAX; elo += 50) {
        const game::LevelPlan plan = game::levelPlan(elo);
        EXPECT_GT(plan.nodes, previous.nodes) << elo;
        EXPECT_LE(plan.spread, previous.spread) << elo;
        EXPECT_LE(plan.worstLoss, previous.worstLoss) << elo;
        EXPECT_GT(plan.lines, 1) << elo;
        previous = plan;
    }
}

class LevelTest : public GameTest {
protected:
    // The base set-up comes first because it restores the session defaults and caps the depth at
    // 2, which would overwrite the depth set here. With the book on, think could answer without
    // searching, and thinkFresh expects a searched move.
    void SetUp() override {
        GameTest::SetUp();
        game::thinkSettings.bookDisabled = 1;
        game::sessionSettings.limits.maxDepth = search::MAX_SEARCH_DEPTH;  // the level's budget decides
    }
    void TearDown() override {
        game::playLevel = {};
        GameTest::TearDown();
    }
    // One move from a fresh table, as the first search of a game would find it.
    board::Move thinkFresh(const char* fen) {
        game::fenCommand(fen);
        // Forgetting must follow the load, since it also marks the positions of the current game
        // again in the emptied table.
        game::forgetLearned(true);
        const game::ThinkResult result = game::think(gametest::thinkRequest());
        EXPECT_EQ(result.end, game::ThinkEnd::SEARCHED);
        // A copy is checked because findLegalMove may complete the word it is given; the
        // comparison below needs the move just as think returned it.
        board::Move m = result.move;
        EXPECT_NE(movegen::findLegalMove(m), 0);
        EXPECT_EQ(search::currentPv.moves[0], result.move);  // the line shown is the move played
        return result.move;
    }
};

TEST_F(LevelTest, aLowLevelVariesItsMoveAndKeepsToItsBudget) {
    game::playLevel = {.limitStrength = true, .elo = game::LEVEL_ELO_MIN};
    // The limit below allows two poll intervals beyond the budget, plus 2 for rounding: a budget
    // of 3200 is polled every 100 nodes and may reach 3402.
    const std::uint64_t budget = game::levelPlan(game::LEVEL_ELO_MIN).nodes;
    std::set<board::Move> moves;
    // Every run starts from the same position and an emptied table, so different moves come from
    // the level's own draw.
    for (int run = 0; run < 24; ++run) {
        moves.insert(thinkFresh(ITALIAN_WHITE));
        // The poll comes every thirty-second of the budget.
        EXPECT_LE(search::info.nodeCount, budget + budget / 16 + 2);
    }
    EXPECT_GE(moves.size(), 2u);
    // The options are the caller's again afterwards.
    EXPECT_EQ(game::sessionSettings.limits.multiPv, 1);
    EXPECT_EQ(game::sessionSettings.limits.nodeLimit, 0u);
}

TEST_F(LevelTest, theTopLevelSearchesAsAtFullStrength) {
    // A fixed depth makes the two searches comparable. Equal node counts show that the top level
    // changes nothing in the search itself, which an equal move alone would not prove.
    game::sessionSettings.limits.maxDepth = 5;
    const board::Move full = thinkFresh(ITALIAN_WHITE);
    const std::uint64_t fullNodes = search::info.nodeCount;
    game::playLevel = {.limitStrength = true, .elo = game::LEVEL_ELO_MAX, .skill = game::SKILL_LEVEL_MAX};
    EXPECT_EQ(thinkFresh(ITALIAN_WHITE), full);
    EXPECT_EQ(search::info.nodeCount, fullNodes);
    const board::Move played = thinkFresh(HANGING_QUEEN);
    EXPECT_EQ(played, gametest::legalMove("d2d5"));
}

// The worst loss a level accepts keeps it from leaving a queen where it stands.
TEST_F(LevelTest, noLevelLeavesAFreeQueen) {
    for (int elo : {game::LEVEL_ELO_MIN, 1400, 1800}) {
        game::playLevel = {.limitStrength = true, .elo = elo};
        // The choice is drawn afresh for each move, so one capture could be luck; eight runs per
        // rating make a wrongly accepted line likely to show.
        for (int run = 0; run < 8; ++run) {
            const board::Move played = thinkFresh(HANGING_QUEEN);
            EXPECT_EQ(played, gametest::legalMove("d2d5")) << elo;
        }
    }
}

TEST_F(LevelTest, analysisSearchesAtFullStrength) {
    game::playLevel = {.limitStrength = true, .elo = game::LEVEL_ELO_MIN};
    game::thinkSettings.analyzeMode = 1;
    game::sessionSettings.limits.maxDepth = 6;
    thinkFresh(ITALIAN_WHITE);
    game::thinkSettings.analyzeMode = 0;
    EXPECT_EQ(search::currentPv.depth, 6);
    // A search held to the level's budget would stop about a sixteenth above it, so passing four
    // times the budget shows that the limit was not applied.
    EXPECT_GT(search::info.nodeCount, game::levelPlan(game::LEVEL_ELO_MIN).nodes * 4);
}

// The choice among lines, over every draw: nothing beyond the worst loss, mates as found.
struct ChoiceCase {
    const char* name;
    int elo;
    int scores[4];  // 1/256 pawn, best first
    int firstAllowed;  // lines from here on are never chosen
};

constexpr int MATE_IN_TWO = search::MATE_SCORE - 4;

// The differences from the best line decide. At 1800 the score -156 lies 256, one whole pawn,
// below 100 and is dropped; at the lowest level a loss of 20 is accepted but one of 2100 is not. A
// mate found leaves only its own line, however low the level.
const ChoiceCase CHOICE_CASES[] = {
    {"lowLevelUsesCloseLines", game::LEVEL_ELO_MIN, {100, 90, 80, -2000}, 3},
    {"highLevelDropsAPawnsLoss", 1800, {100, 90, -156, -2000}, 2},
    {"aMateIsPlayed", game::LEVEL_ELO_MIN, {MATE_IN_TWO, 90, 80, 70}, 1},
    {"aMateAgainstIsNeverChosen", game::LEVEL_ELO_MIN, {0, -10, -MATE_IN_TWO, -MATE_IN_TWO}, 2},
};

class LevelChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelChoiceTest, staysWithinTheAllowedLines) {
    const ChoiceCase& c = GetParam();
    game::playLevel = {.limitStrength = true, .elo = c.elo};
    search::pvLineCount = 4;
    for (int i = 0; i < 4; ++i) {
        search::pvLines[i].score = c.scores[i];
        search::pvLines[i].moves[0] = static_cast<board::Move>(i + 1);
    }
    std::set<int> chosen;
    // The draws run from 0.00 to 1.00 with both ends included, so the first and last lines a draw
    // can reach are covered.
    for (int step = 0; step <= 100; ++step) {
        const int line = game::chooseLevelLine(step / 100.0);
        chosen.insert(line < 0 ? 0 : line);
    }
    game::playLevel = {};
    search::pvLineCount = 0;
    // The set is ordered, so its last element is the worst line ever chosen; it cannot be empty,
    // as every draw inserts one.
    EXPECT_LT(*chosen.rbegin(), c.firstAllowed);
    if (c.firstAllowed > 1) {
        EXPECT_GE(chosen.size(), 2u);  // and it does choose
    }
}

INSTANTIATE_TEST_SUITE_P(Level, LevelChoiceTest, ::testing::ValuesIn(CHOICE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
