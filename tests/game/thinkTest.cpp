/*
 * Sets up positions, runs whole think cycles on them and checks what comes back: a move, the end
 * of the game, a draw by rule, a repetition or a refusal. fenCommand or playMoves puts the
 * position on the global board, thinkRequest builds the request and think answers with a
 * ThinkResult. Further results are read from state the cycle leaves behind, such as
 * search::currentPv and the ponder line. Settings, session limits and hooks are global too, so the
 * tests set them before they build the request, and those that install hooks clear them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "game/newGame.h"
#include "game/session.h"
#include "game/think.h"
#include "gameFixture.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

using board::NO_MOVE;
using gametest::GameTest;
using gametest::playMoves;

using game::GameEnd;
using game::ThinkEnd;

struct GameEndCase {
    const char* name;
    const char* fen;
    // Mates are named after the winner, so the row whiteMated expects BLACK_MATES.
    GameEnd end;
};

// In blackMated the rook on a8 checks along the last rank while Black's own pawns on g7 and h7
// shut the king in. In stalemate the queen on f7 covers g8, g7 and h7 but does not attack h8, so
// Black has no move and is not in check.
const GameEndCase GAME_END_CASES[] = {
    {"whiteMated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", GameEnd::BLACK_MATES},
    {"blackMated", "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", GameEnd::WHITE_MATES},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GameEnd::STALEMATE},
    {"stalemateOfWhite", "8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", GameEnd::STALEMATE},
};

class GameEndTest : public GameTest, public ::testing::WithParamInterface<GameEndCase> {};

// think has to notice the end before it searches. It hands the outcome back in the result and
// leaves stdout empty, so announcing it is up to the caller.
TEST_P(GameEndTest, isReportedAndNothingIsSearchedOrPrinted) {
    game::fenCommand(GetParam().fen);
    ::testing::internal::CaptureStdout();
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result.end, ThinkEnd::GAME_OVER);
    EXPECT_EQ(result.gameEnd, GetParam().end);
    EXPECT_EQ(result.move, NO_MOVE);
    // Asks about the position without a think cycle. The answer must agree with the result above,
    // which also needs think to have left the position on the board.
    EXPECT_EQ(game::gameEndHere(), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Think, GameEndTest, ::testing::ValuesIn(GAME_END_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

using ThinkTest = GameTest;

// Lives at namespace scope because the hook lambdas capture nothing. The value survives from test
// to test, so a test that counts with it sets it to zero first.
int repetitionCalls = 0;

TEST_F(ThinkTest, thirdOccurrenceIsReportedBeforeTheSearchAndAMoveStillComes) {
    repetitionCalls = 0;
    game::thinkHooks.repetitionFound = [] {
        ++repetitionCalls;
        EXPECT_EQ(search::currentPv.depth, 0);  // before any iteration
    };
    // The first four moves bring the start position back for its second occurrence. After the
    // seventh, the position with Black's knight on f6 and Black to move has occurred twice, after
    // moves 3 and 7, which is not yet enough for a claim.
    playMoves("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1");
    ::testing::internal::CaptureStdout();
    const game::ThinkResult second = game::think(gametest::thinkRequest());  // second occurrence, Black to move
    EXPECT_FALSE(second.repetition);
    EXPECT_EQ(repetitionCalls, 0);
    // Brings the start position back for the third time. This relies on think returning its move
    // without playing it, so that it is still Black's turn.
    playMoves("f6g8");
    const game::ThinkResult third = game::think(gametest::thinkRequest());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The hooks are global; a handler left in place could be called by a later test and change its
    // counts.
    game::thinkHooks = {};
    EXPECT_TRUE(third.repetition);
    EXPECT_EQ(repetitionCalls, 1);
    EXPECT_NE(third.move, NO_MOVE);
}

// Draws by rule: told before the search, and the cycle still plays a move. Mate on
// the hundredth ply is a mate; a rook, a pawn or two minor pieces can still mate.
struct DrawRuleCase {
    const char* name;
    const char* fen;
    game::DrawRule rule;
};

// The clock counts plies, so 100 means fifty moves by each side and 99 is one short. A single
// knight or bishop against a bare king is a draw whoever is to move, but one minor piece on each
// side is not.
const DrawRuleCase DRAW_RULE_CASES[] = {
    {"hundredthPly", "8/8/8/4k3/8/8/8/R3K3 b - - 100 80", game::DrawRule::FIFTY_MOVES},
    {"ninetyNinthPly", "8/8/8/4k3/8/8/8/R3K3 b - - 99 80", game::DrawRule::NONE},
    {"kingsOnly", "8/8/8/4k3/8/8/8/4K3 w - - 0 1", game::DrawRule::INSUFFICIENT_MATERIAL},
    {"loneKnight", "8/8/8/4k3/8/8/8/4KN2 b - - 0 1", game::DrawRule::INSUFFICIENT_MATERIAL},
    {"loneBishopOfTheSideToMove", "8/8/8/4k3/8/8/8/4KB2 w - - 0 1", game::DrawRule::INSUFFICIENT_MATERIAL},
    {"loneRook", "8/8/8/4k3/8/8/8/4KR2 w - - 0 1", game::DrawRule::NONE},
    {"lonePawn", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", game::DrawRule::NONE},
    {"minorPieceEach", "8/8/8/4k3/8/8/4n3/4KB2 w - - 0 1", game::DrawRule::NONE},
};

// Holds the rule last passed to the hook. In rows that expect NONE it has to keep the value it is
// reset to before the cycle.
game::DrawRule ruleTold = game::DrawRule::NONE;

class DrawRuleTest : public GameTest, public ::testing::WithParamInterface<DrawRuleCase> {};

TEST_P(DrawRuleTest, isToldBeforeTheSearchAndAMoveStillComes) {
    ruleTold = game::DrawRule::NONE;
    game::thinkHooks.drawByRuleFound = [](game::DrawRule rule) {
        ruleTold = rule;
        EXPECT_EQ(search::currentPv.depth, 0);
    };
    game::fenCommand(GetParam().fen);
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    game::thinkHooks = {};
    // The result, the hook and the direct query are three ways to learn of the same draw, and they
    // must not disagree.
    EXPECT_EQ(result.drawRule, GetParam().rule);
    EXPECT_EQ(ruleTold, GetParam().rule);
    EXPECT_EQ(game::drawByRuleHere(), GetParam().rule);
    EXPECT_EQ(result.end, ThinkEnd::SEARCHED);
    EXPECT_NE(result.move, NO_MOVE);
}

INSTANTIATE_TEST_SUITE_P(Think, DrawRuleTest, ::testing::ValuesIn(DRAW_RULE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The clock stands at 100, but the rook on a8 has mated the king behind its own pawns. think must
// look for mate before it applies the count; the hook fails the test if a draw is announced.
TEST_F(ThinkTest, mateOnTheHundredthPlyIsAMateAndNoDraw) {
    game::thinkHooks.drawByRuleFound = [](game::DrawRule) { ADD_FAILURE() << "a draw was claimed"; };
    game::fenCommand("R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80");
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    game::thinkHooks = {};
    EXPECT_EQ(result.end, ThinkEnd::GAME_OVER);
    EXPECT_EQ(result.gameEnd, GameEnd::WHITE_MATES);
}

// A repetition is the one claim of a position that is also drawn by the count.
TEST_F(ThinkTest, repetitionAtTheHundredthPlyIsClaimedOnce) {
    repetitionCalls = 0;
    game::thinkHooks.repetitionFound = [] { ++repetitionCalls; };
    game::thinkHooks.drawByRuleFound = [](game::DrawRule) { ADD_FAILURE() << "a second claim"; };
    // The clock starts at 92 and the eight king moves bring it to 100. They also repeat the first
    // position after four and after eight plies, which makes its third occurrence fall on the same
    // ply.
    game::fenCommand("8/8/8/4k3/8/8/8/R3K3 w - - 92 80");
    playMoves("e1d1 e5d5 d1e1 d5e5 e1d1 e5d5 d1e1 d5e5");
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    game::thinkHooks = {};
    EXPECT_TRUE(result.repetition);
    // The result still records both findings; it is the announcement that is limited to the
    // repetition.
    EXPECT_EQ(result.drawRule, game::DrawRule::FIFTY_MOVES);
    EXPECT_EQ(repetitionCalls, 1);
}

TEST_F(ThinkTest, searchedMoveIsFirstOfTheLine) {
    game::thinkSettings.bookDisabled = 1;
    game::fenCommand("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    EXPECT_EQ(result.end, ThinkEnd::SEARCHED);
    // Squares are numbered row by row from a8 = 0, so d1 is 3 + 8 * 7 = 59 and d8 is 3.
    EXPECT_EQ(result.move, board::makeMoveWord(59, 3, board::ROOK, 0, 0, board::MOVE_NORMAL));  // Rd1-d8 mates
    EXPECT_EQ(search::currentPv.moves[0], result.move);
    EXPECT_GT(search::currentPv.score, 32704);
}

TEST_F(ThinkTest, singleLegalMoveIsReturnedAfterTheFirstIteration) {
    // Eight plies are allowed, so the depth of 1 found below shows that the search stopped for
    // want of a choice and not at its limit.
    game::sessionSettings.limits.maxDepth = 8;
    game::fenCommand("k7/2K5/8/8/8/8/8/1R6 b - - 0 1");  // only Ka8-a7
    EXPECT_EQ(game::think(gametest::thinkRequest()).move, board::makeMoveWord(0, 8, board::KING, 0, 0, board::MOVE_NORMAL));
    EXPECT_EQ(search::currentPv.depth, 1);
}

// The user's choice of root moves: the best of the allowed ones is played even when
// the best of all lies outside them; a choice without a legal move allows every move.
struct FilterCase {
    const char* name;
    // Turns the meaning of the list round: when true only the listed moves may be played, when
    // false the listed moves are left out.
    bool onlyListed;
    const char* listed;    // coordinate moves
    const char* accepted;  // the moves the answer may be
};

// Taking the queen with d2d5 is best by far, so another answer shows the filter at work.
// excludeTheCapture accepts the other 14 legal moves, as it does not matter which is chosen. In
// nothingLegalListed a2 is empty, so the filter leaves nothing and has to be ignored.
const FilterCase FILTER_CASES[] = {
    {"unrestricted", false, "", "d2d5"},
    {"searchKingMovesOnly", true, "e1f1 e1e2", "e1f1 e1e2"},
    {"excludeTheCapture", false, "d2d5", "e1f1 e1e2 e1f2 e1d1 d2d1 d2d3 d2d4 d2c2 d2b2 d2a2 d2e2 d2f2 d2g2 d2h2"},
    {"nothingLegalListed", true, "a2a4", "d2d5"},
};

class RootFilterTest : public GameTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RootFilterTest, picksTheBestAllowedMove) {
    const FilterCase& c = GetParam();
    game::thinkSettings.bookDisabled = 1;
    game::sessionSettings.limits.maxDepth = 4;
    game::fenCommand("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");  // the rook takes the queen
    search::SearchRequest request = gametest::thinkRequest();
    // A reference into the request, so what is filled in here reaches think through request.
    search::RootMoveFilter& filter = request.rootMoves;
    filter.onlyListed = c.onlyListed;
    const std::string listed = c.listed;
    // Each move takes four characters and a blank, hence the step of 5: "e1f1 e1e2" is read at 0
    // and 5. An empty list skips the loop.
    for (std::size_t at = 0; at < listed.size(); at += 5) {
        const std::string text = listed.substr(at, 4);
        board::Move m = gametest::legalMove(text.c_str());
        // An illegal move has no word of its own, so one is built from its squares to get it into
        // the list: a2a4 becomes 0 + 8 * 6 = 48 to 0 + 8 * 4 = 32.
        if (m == NO_MOVE) m = board::makeMoveWord((text[0] - 'a') + 8 * ('8' - text[1]), (text[2] - 'a') + 8 * ('8' - text[3]), 0, 0, 0, 0);
        filter.moves[filter.count++] = m;
    }
    const board::Move played = game::think(request).move;
    ASSERT_NE(played, NO_MOVE);
    // The reverse of the numbering above: square 51 has file 3 and row 6, which gives 'd' and '8'
    // - 6 = '2'.
    const char from[3] = {static_cast<char>('a' + board::fileOf(board::moveFrom(played))),
                          static_cast<char>('8' - board::rowOf(board::moveFrom(played))), '\0'};
    const char to[3] = {static_cast<char>('a' + board::fileOf(board::moveTo(played))),
                        static_cast<char>('8' - board::rowOf(board::moveTo(played))), '\0'};
    const std::string text = std::string(from) + to;
    // A plain substring search is enough, because a four-character text without a blank can only
    // match a whole move in the list.
    EXPECT_NE(std::string(c.accepted).find(text), std::string::npos) << text;
    EXPECT_EQ(search::currentPv.moves[0], played);
}

INSTANTIATE_TEST_SUITE_P(Think, RootFilterTest, ::testing::ValuesIn(FILTER_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Each think cycle searches as its own request asks, whatever the one before asked:
// neither a root filter nor a depth nor a thread count carries over.
TEST_F(ThinkTest, aRequestLeavesNothingForTheNextOne) {
    game::thinkSettings.bookDisabled = 1;
    game::fenCommand("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");  // the rook takes the queen
    search::SearchRequest narrow = gametest::thinkRequest();
    narrow.limits.maxDepth = 1;
    narrow.threads = 3;
    narrow.rootMoves.onlyListed = true;
    narrow.rootMoves.moves[narrow.rootMoves.count++] = gametest::legalMove("e1f1");
    // The king move passes up the queen, so only the filter can explain it. This answer makes a
    // filter that carries over visible in the second cycle.
    EXPECT_EQ(game::think(narrow).move, gametest::legalMove("e1f1"));
    EXPECT_EQ(search::currentPv.depth, 1);
    EXPECT_EQ(search::requestedThreads(), 3);

    // Sets nothing but the depth, so the open filter and the single thread expected below have to
    // come from the fresh request.
    search::SearchRequest whole = gametest::thinkRequest();
    whole.limits.maxDepth = 3;
    EXPECT_EQ(game::think(whole).move, gametest::legalMove("d2d5"));
    EXPECT_EQ(search::currentPv.depth, 3);
    EXPECT_EQ(search::requestedThreads(), 1);
}

struct ReasonCase {
    const char* name;
    const char* fen;
    bool searchable;
};

// sideToMoveInCheck and sideNotToMoveInCheck differ in the side letter alone: with White to move
// the check can be answered, with Black to move the king could be taken. The extra knight on a3
// makes 8 + 8 + 1 = 17 white pieces.
const ReasonCase REASON_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
    {"sideToMoveInCheck", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", true},
    {"noWhiteKing", "4k3/8/8/8/8/8/8/8 w - - 0 1", false},
    {"twoBlackKings", "4k2k/8/8/8/8/8/8/4K3 w - - 0 1", false},
    {"sideNotToMoveInCheck", "4k3/8/8/8/8/8/4r3/4K3 b - - 0 1", false},
    {"pawnOnLastRank", "3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", false},
    {"pawnOnFirstRank", "4k3/8/8/8/8/8/8/p3K3 w - - 0 1", false},
    {"seventeenWhitePieces", "rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
    {"sixteenPiecesEach", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", true},
};

class ReasonTest : public GameTest, public ::testing::WithParamInterface<ReasonCase> {};

// The refused rows need fenCommand to put even these positions on the board, so that it is think
// which turns them down.
TEST_P(ReasonTest, refusesOnlyPositionsTheSearchCannotHandle) {
    game::fenCommand(GetParam().fen);
    EXPECT_EQ(game::unsearchableReason() == nullptr, GetParam().searchable);
    // For a searchable position the null reason is the whole check; the rest is about the refusal.
    if (GetParam().searchable) return;
    game::thinkSettings.bookDisabled = 1;
    ::testing::internal::CaptureStdout();
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result.end, ThinkEnd::REFUSED);
    EXPECT_EQ(result.move, NO_MOVE);
    EXPECT_STREQ(result.refusal, game::unsearchableReason());
}

INSTANTIATE_TEST_SUITE_P(Think, ReasonTest, ::testing::ValuesIn(REASON_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ThinkTest, ponderSearchKeepsItsLineAndAnOwnSearchClearsIt) {
    game::thinkSettings.bookDisabled = 1;
    // Taken before the cycle, to show afterwards that thinking in the opponent's time costs White
    // nothing.
    const int whiteTime = game::clockOf(board::whiteSide).timeLeftMs;
    const board::Move pondered = game::runThink(gametest::thinkRequest(1)).move;
    EXPECT_EQ(search::timing.ponderLine.moves[0], pondered);
    EXPECT_EQ(search::timing.ponderLine.depth, search::currentPv.depth);
    EXPECT_EQ(game::clockOf(board::whiteSide).timeLeftMs, whiteTime);  // pondering is not charged

    // A request without the argument 1 is an ordinary search and must drop the line the pondering
    // left, so that no later step takes it for current.
    game::think(gametest::thinkRequest());
    EXPECT_EQ(search::timing.ponderLine.moves[0], NO_MOVE);
    EXPECT_EQ(search::timing.ponderLine.depth, 0);
}

// The same request that leaves a line in the test above must leave none once analyzeMode is on.
TEST_F(ThinkTest, analysisLeavesNoPonderLine) {
    game::thinkSettings.analyzeMode = 1;
    game::think(gametest::thinkRequest(1));
    EXPECT_EQ(search::timing.ponderLine.moves[0], NO_MOVE);
}

}  // namespace
