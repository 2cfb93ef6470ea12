// The search below the root and the capture search: terminal scores, the table's
// mate adjustment, extensions and the horizon rule, null move, futility and the
// capture rules of quiescence.
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "movegen/moveList.h"
#include "search/alphaBeta.h"
#include "search/hashTable.h"
#include "search/searchState.h"
#include "searchSupport.h"

namespace searchTest {
namespace {

using search::INFINITY_SCORE;

// Calls alphaBeta as if the node stood p plies below a root.
int searchAt(int p, int alpha, int beta, int depth) {
    eval::prepareEvaluation();
    search::info.ply = p;
    search::info.pollCountdown = 1000000;
    search::info.nullMoveDepthLimit = 3;
    // Threat counts left by an earlier search could set off the threat extension, so they are
    // cleared. The node count restarts so that a test sees this call's nodes alone.
    for (search::PlyFrame& f : search::frames) f.threatCount = 0;
    search::info.nodeCount = 0;
    return search::alphaBeta(alpha, beta, depth, true, false);
}

// Gives the static score that tests build their windows around, so that they need not know the
// evaluation's own numbers. evaluate must run before staticScore is read.
int staticScoreNow() {
    eval::prepareEvaluation();
    eval::evaluate();
    return eval::staticScore();
}

class AlphaBetaTest : public SearchTest {};

struct TerminalCase {
    const char* name;
    const char* fen;
    int p;
    int depth;
    int score;
};

constexpr TerminalCase TERMINAL_CASES[] = {
    // In check at depth 0: extended, so the mate is seen instead of a stand-pat score.
    {"matedAtDepthZero", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 4, 0, 4 - 32768},
    {"matedDeeper", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3, 2, 3 - 32768},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, 1, 0},
    {"kingsOnly", "8/8/4k3/8/8/8/8/4K3 w - - 0 1", 2, 3, 0},
    {"kingAndKnight", "8/8/4k3/8/8/8/8/4KN2 w - - 0 1", 2, 3, 0},
    {"kingAndBishopAgainstKing", "8/8/4k3/8/8/8/8/2B1K3 b - - 0 1", 2, 3, 0},
    // The hundredth ply without a capture or a pawn move draws, unless it mated.
    {"matedOnTheHundredthPly", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80", 3, 2, 3 - 32768},
    {"checkNotMateOnTheHundredthPly", "R5k1/5pp1/8/8/8/8/8/6K1 b - - 100 80", 3, 2, 0},
    {"rookUpOnTheHundredthPly", "8/8/4k3/8/8/8/8/4KR2 w - - 100 80", 2, 3, 0},
};

class TerminalTest : public SearchTest, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalTest, scoresWithoutStoring) {
    const TerminalCase& c = GetParam();
    setUpFen(c.fen);
    EXPECT_EQ(searchAt(c.p, -INFINITY_SCORE, INFINITY_SCORE, c.depth), c.score);
    // A probe reports depth -100 when the table has no entry for the position.
    EXPECT_EQ(search::hashProbe().depth, -100);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalTest, ::testing::ValuesIn(TERMINAL_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AlphaBetaTest, rookAndKingIsNoInsufficientMaterialDraw) {
    setUpFen("8/8/4k3/8/8/8/8/4KR2 w - - 0 1");
    EXPECT_GT(searchAt(2, -INFINITY_SCORE, INFINITY_SCORE, 2), 512);
}

// A mate is stored relative to the node and read back relative to the reader.
TEST_F(AlphaBetaTest, mateScoreRoundTripsThroughTheTable) {
    setUpFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    // Ra8 mates at ply 4, which is 32768 - 4 seen from the root. Storing at ply 3 adds 2 and gives
    // 32766; reading at ply 5 takes off 4 and gives 32762, so the adjustment is the ply minus one
    // each way.
    EXPECT_EQ(searchAt(3, -INFINITY_SCORE, INFINITY_SCORE, 2), 32768 - 4);
    const search::HashProbeResult stored = search::hashProbe();
    EXPECT_EQ(stored.type, search::HASH_EXACT);
    EXPECT_EQ(stored.score, 32768 - 2);  // mate one move from the node
    EXPECT_EQ(searchAt(5, -INFINITY_SCORE, INFINITY_SCORE, 2), 32768 - 6);
    EXPECT_EQ(search::info.nodeCount, 1u);  // a table cut-off: no move searched
    EXPECT_EQ(search::pvTable[5][5], stored.move);
}

struct NullMoveCase {
    const char* name;
    bool afterNullMove;
    bool cutsAtBeta;
};

constexpr NullMoveCase NULL_MOVE_CASES[] = {
    {"afterAMoveCutsWithBetaItself", false, true},
    {"neverTwiceInARow", true, false},
};

class NullMoveTest : public SearchTest, public ::testing::WithParamInterface<NullMoveCase> {};

TEST_P(NullMoveTest, cutsOnlyAfterARealMove) {
    setUpFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    // A FEN holds no move history, so the last move is put in by hand, with NO_MOVE standing for a
    // null move. board::ply indexes this history and is separate from the search ply that searchAt
    // sets.
    board::moveHistory[board::ply - 1] =
        GetParam().afterNullMove ? board::NO_MOVE : board::makeMoveWord(sq("d8"), sq("e8"), board::KING, 0, 0, 0);
    // The window of one point lies far below the score of a queen up, so both cases fail high; the
    // returned value tells whether the null move made the cut.
    const int score = searchAt(2, 99, 100, 3);
    if (GetParam().cutsAtBeta) {
        EXPECT_EQ(score, 100);
    } else {
        EXPECT_GT(score, 1000);  // fail-soft: the real score of a queen up
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NullMoveTest, ::testing::ValuesIn(NULL_MOVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The depth a node stores is its depth after the extensions; a node handed to the
// capture search stores nothing.
struct ExtensionCase {
    const char* name;
    const char* fen;
    bool lastMoveBlackPawnToE2;  // the opponent's pawn has just reached its seventh rank
    int grandparentThreats;      // threatCount two plies up
    int alphaFromStatic;         // window relative to the static score
    int betaFromStatic;
    int depth;
    bool extensionsAllowed;
    bool inNullSearch;
    int storedDepth;  // -100: nothing stored
};

constexpr int FULL = 1 << 20;  // stands for an open window bound
constexpr const char* PAWN_ON_E2 = "6k1/8/8/8/8/8/4p3/6K1 w - - 0 1";
constexpr const char* IN_CHECK = "6k1/8/8/8/8/8/8/r5K1 w - - 0 1";
constexpr const char* TWO_THREATS = "7k/r7/8/4p3/3N4/B1P5/8/7K w - - 0 1";  // Nd4 and Ba3
constexpr const char* ONE_THREAT = "7k/8/8/4p3/3N4/2P5/8/7K w - - 0 1";    // Nd4 only

// Check adds one ply, 2 to 3, even with extensions off. A pawn on its seventh adds one up to depth
// 4, so depths 4 and 5 both store 5. At depth 0 an extension gives a depth 1 search in place of
// the capture search. Two threats need a static score above alpha, so alpha offset 0 fails. One
// threat needs an earlier threat two plies up and a static score of at least beta, so beta offset
// 0 extends and 1 does not.
constexpr ExtensionCase EXTENSION_CASES[] = {
    {"checkExtends", IN_CHECK, false, 0, -FULL, FULL, 2, true, false, 3},
    {"checkExtendsWithoutExtensionsToo", IN_CHECK, false, 0, -FULL, FULL, 2, false, false, 3},
    {"pawnOnSeventhExtends", PAWN_ON_E2, true, 0, -FULL, FULL, 2, true, false, 3},
    {"pawnOnSeventhAtDepthFour", PAWN_ON_E2, true, 0, -FULL, FULL, 4, true, false, 5},
    {"pawnOnSeventhNotAboveDepthFour", PAWN_ON_E2, true, 0, -FULL, FULL, 5, true, false, 5},
    {"pawnOnSeventhNotWithoutExtensions", PAWN_ON_E2, true, 0, -FULL, FULL, 2, false, false, 2},
    {"pawnOnSeventhNotInNullSearch", PAWN_ON_E2, true, 0, -FULL, FULL, 2, true, true, 2},
    {"pawnOnSeventhAtTheHorizon", PAWN_ON_E2, true, 0, -FULL, FULL, 0, true, false, 1},
    {"twoThreatsAtTheHorizon", TWO_THREATS, false, 0, -FULL, FULL, 0, true, false, 1},
    {"twoThreatsNotWithoutExtensions", TWO_THREATS, false, 0, -FULL, FULL, 0, false, false, -100},
    {"twoThreatsNotAtOrBelowAlpha", TWO_THREATS, false, 0, 0, FULL, 0, true, false, -100},
    {"oneThreatAtBetaAfterAThreatTwoPliesUp", ONE_THREAT, false, 1, -1, 0, 0, true, false, 1},
    {"oneThreatAtBetaWithoutEarlierThreat", ONE_THREAT, false, 0, -1, 0, 0, true, false, -100},
    {"oneThreatBelowBeta", ONE_THREAT, false, 1, -1, 1, 0, true, false, -100},
};

class ExtensionTest : public SearchTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(ExtensionTest, showsInTheStoredDepth) {
    const ExtensionCase& c = GetParam();
    setUpFen(c.fen);
    if (c.lastMoveBlackPawnToE2) {
        board::moveHistory[board::ply - 1] = board::makeMoveWord(sq("e3"), sq("e2"), board::PAWN, 0, 0, 0);
    }
    // This also prepares the evaluation, which the direct call to alphaBeta below needs, as it
    // does not go through searchAt.
    const int s = staticScoreNow();
    // Turns offsets into bounds: 0 and 1 give s and s + 1, while the FULL markers become the
    // infinite bounds and are not added to s.
    const auto bound = [s](int offset) {
        return offset == FULL ? INFINITY_SCORE : offset == -FULL ? -INFINITY_SCORE : s + offset;
    };
    search::info.ply = 3;
    search::info.pollCountdown = 1000000;
    search::info.nullMoveDepthLimit = 3;
    for (search::PlyFrame& f : search::frames) f.threatCount = 0;
    // Two plies above ply 3 is frame 1. This has to follow the loop, which would clear it.
    search::frames[1].threatCount = c.grandparentThreats;
    search::alphaBeta(bound(c.alphaFromStatic), bound(c.betaFromStatic), c.depth, c.extensionsAllowed,
                      c.inNullSearch);
    EXPECT_EQ(search::hashProbe().depth, c.storedDepth);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtensionTest, ::testing::ValuesIn(EXTENSION_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AlphaBetaTest, futilityReturnsTheMarginWithoutSearchingQuietMoves) {
    setUpFen("k7/8/8/8/8/8/q7/7K w - - 0 1");
    const int s = staticScoreNow();
    // The static score plus the margin of 512 stays below alpha at s + 600, so the quiet king move
    // is skipped and the margin score comes back. The one node counted is this node itself.
    EXPECT_EQ(searchAt(2, s + 600, s + 601, 1), s + 512);
    EXPECT_EQ(search::info.nodeCount, 1u);
}

TEST_F(AlphaBetaTest, futilityStillSearchesADirectCheck) {
    setUpFen("7k/8/8/8/8/8/q7/1R5K w - - 0 1");
    const int s = staticScoreNow();
    // The check is searched in spite of the margin; its score may raise the result, but s + 512
    // remains the floor.
    EXPECT_GE(searchAt(2, s + 600, s + 601, 1), s + 512);
    EXPECT_GT(search::info.nodeCount, 1u);  // Rb8+ was searched
}

TEST_F(AlphaBetaTest, updatePvCopiesTheChildLineWithItsEnd) {
    // Row p holds the line from ply p and starts at column p. The numbers are mere patterns, as
    // updatePv just copies them.
    search::info.ply = 4;
    search::pvTable[5][5] = 0x5555;
    search::pvTable[5][6] = 0x6666;
    search::pvTable[5][7] = board::NO_MOVE;
    search::pvTable[4][8] = 0x7777;  // beyond the end: left alone
    search::updatePv(0x4444);
    EXPECT_EQ(search::pvTable[4][4], 0x4444u);
    EXPECT_EQ(search::pvTable[4][5], 0x5555u);
    EXPECT_EQ(search::pvTable[4][6], 0x6666u);
    // Without the copied end, moves of an older, longer line would seem to belong to this one.
    EXPECT_EQ(search::pvTable[4][7], board::NO_MOVE);
    EXPECT_EQ(search::pvTable[4][8], 0x7777u);
}

// White to move; the only capture is Qxd5, which loses the queen for a pawn.
constexpr const char* LOSING_CAPTURE_FEN = "4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1";

// gtest does not call setUp, which differs from its SetUp hook in case, so a test has to call it
// with the balance it wants.
class QuiescenceTest : public SearchTest {
protected:
    // Sets the material balance since the root from White's view.
    void setUp(int sinceRoot) {
        setUpFen(LOSING_CAPTURE_FEN);
        // Material minus rootMaterial then equals sinceRoot, so 256 makes White a pawn up since
        // the root. It must follow setUpFen, which puts up the board that the material belongs to.
        board::whiteSide.rootMaterial = board::whiteSide.material - sinceRoot;
        eval::prepareEvaluation();
        eval::evaluate();
        search::info.ply = 2;
        search::info.pollCountdown = 1000000;
        search::info.nodeCount = 0;
    }
};

TEST_F(QuiescenceTest, standPatAtBetaGeneratesNothing) {
    setUp(0);
    const int s = eval::staticScore();
    // 77 is a marker: generating moves at ply 2 would write another count here.
    movegen::plyMoveCount[2] = 77;
    EXPECT_EQ(search::quiesceFirst(s - 10, s), s);
    EXPECT_EQ(movegen::plyMoveCount[2], 77);
}

TEST_F(QuiescenceTest, withoutCapturesTheStandPatScoreStands) {
    setUpFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    eval::prepareEvaluation();
    eval::evaluate();
    search::info.ply = 2;
    const int s = eval::staticScore();
    EXPECT_EQ(search::quiesceFirst(-INFINITY_SCORE, INFINITY_SCORE), s);
    EXPECT_EQ(search::quiesce(-INFINITY_SCORE, INFINITY_SCORE), s);
}

struct LosingCaptureCase {
    const char* name;
    int sinceRoot;        // material won since the root, White's view
    bool searchedFirst;   // by quiesceFirst
    bool searchedDeeper;  // by quiesce
};

// Qxd5 exd5 gives a queen for a pawn. quiesceFirst searches it at each of these balances, quiesce
// only where White is not ahead, so a lead of 256, one pawn, already rules it out.
constexpr LosingCaptureCase LOSING_CAPTURE_CASES[] = {
    {"even", 0, true, true},
    {"behind", -256, true, true},
    {"aheadByAPawn", 256, true, false},
    {"aheadByAQueen", 2304, true, false},
};

class LosingCaptureTest : public QuiescenceTest, public ::testing::WithParamInterface<LosingCaptureCase> {};

TEST_P(LosingCaptureTest, isSearchedAsTheRulesSay) {
    const LosingCaptureCase& c = GetParam();
    setUp(c.sinceRoot);
    search::quiesceFirst(-INFINITY_SCORE, INFINITY_SCORE);
    EXPECT_EQ(search::info.nodeCount > 0, c.searchedFirst);

    // The second setUp clears the nodes counted under quiesceFirst, which would otherwise pass for
    // nodes of quiesce.
    setUp(c.sinceRoot);
    search::quiesce(-INFINITY_SCORE, INFINITY_SCORE);
    EXPECT_EQ(search::info.nodeCount > 1, c.searchedDeeper);  // quiesce counts itself
}

INSTANTIATE_TEST_SUITE_P(Cases, LosingCaptureTest, ::testing::ValuesIn(LOSING_CAPTURE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QuiescenceTest, kingLeftEnPriseScoresInfinity) {
    // White is to move and the rook on e1 can take the king on e8, so Black's last move was
    // illegal; quiesce reports that with the infinite score.
    setUpFen("4k3/8/8/8/8/8/8/4RK2 w - - 0 1");
    eval::prepareEvaluation();
    search::info.ply = 2;
    EXPECT_EQ(search::quiesce(-INFINITY_SCORE, INFINITY_SCORE), INFINITY_SCORE);
}

}  // namespace
}  // namespace searchTest
