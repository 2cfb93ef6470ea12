// The root and its depth loop: mates found with the right score, the stop rules,
// the table shortcut, fail lows and fail highs, aborts and the root ordering.
#include <gtest/gtest.h>

#include <cstdint>

#include "board/makeMove.h"
#include "movegen/exchange.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "search/hashTable.h"
#include "search/root.h"
#include "search/searchState.h"
#include "search/timeControl.h"
#include "searchSupport.h"

namespace searchTest {
namespace {

using search::currentPv;
using search::INFINITY_SCORE;

class RootTest : public SearchTest {};

struct MateCase {
    const char* name;
    const char* fen;
    int score;  // 32768 - plies to mate
    const char* from;
    const char* to;
};

constexpr MateCase MATE_CASES[] = {
    {"mateInOne", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 32766, "a1", "a8"},
    {"mateInTwo", "6k1/8/8/8/8/8/R7/1R4K1 w - - 0 1", 32764, nullptr, nullptr},
    {"mateInThree", "8/8/7k/R7/8/8/8/1R4K1 w - - 0 1", 32762, nullptr, nullptr},
    {"blackMatesInOne", "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 32766, "a8", "a1"},
};

class MateTest : public SearchTest, public ::testing::WithParamInterface<MateCase> {};

TEST_P(MateTest, isFoundWithItsDistanceAndEndsTheDepthLoop) {
    const MateCase& c = GetParam();
    setUpFen(c.fen);
    const std::uint64_t keyBefore = board::hashKey;
    searchToDepth(32);
    EXPECT_EQ(currentPv.score, c.score);
    EXPECT_LT(currentPv.depth, 12);  // the mate stopped the loop, not the depth limit
    if (c.from != nullptr) {
        EXPECT_EQ(board::moveFrom(currentPv.moves[0]), sq(c.from));
        EXPECT_EQ(board::moveTo(currentPv.moves[0]), sq(c.to));
    }
    EXPECT_EQ(board::hashKey, keyBefore);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MateTest, ::testing::ValuesIn(MATE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The fifty-move rule over the whole tree: a line whose hundredth quiet ply comes
// before the mate is a draw; a mate on that ply, a capture or a pawn move keeps the win.
struct FiftyMoveCase {
    const char* name;
    const char* fen;
    int lowest;  // the score lies in lowest..highest
    int highest;
};

constexpr FiftyMoveCase FIFTY_MOVE_CASES[] = {
    {"mateOnTheHundredthPly", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", 32766, 32766},
    {"mateInTwoEndsOnTheHundredthPly", "6k1/8/8/8/8/8/R7/1R4K1 w - - 97 80", 32764, 32764},
    {"mateInTwoOnePlyTooLate", "6k1/8/8/8/8/8/R7/1R4K1 w - - 98 80", 0, 0},
    {"rookUpWithOnePlyLeft", "8/8/8/4k3/8/8/8/R3K3 w - - 99 80", 0, 0},
    {"captureStartsTheCountAgain", "8/8/8/4k3/8/8/n7/R3K3 w - - 99 80", 256, 32704},
    {"pawnMoveStartsTheCountAgain", "8/8/8/4k3/8/8/P7/R3K3 w - - 99 80", 256, 32704},
};

class FiftyMoveTest : public SearchTest, public ::testing::WithParamInterface<FiftyMoveCase> {};

TEST_P(FiftyMoveTest, scoresTheRule) {
    setUpFen(GetParam().fen);
    searchToDepth(6);
    EXPECT_GE(currentPv.score, GetParam().lowest);
    EXPECT_LE(currentPv.score, GetParam().highest);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiftyMoveTest, ::testing::ValuesIn(FIFTY_MOVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RootTest, singleLegalMoveStopsAfterDepthOne) {
    setUpFen("7k/8/8/8/8/8/6q1/7K w - - 0 1");
    searchToDepth(32);
    EXPECT_EQ(currentPv.depth, 1);
    EXPECT_EQ(currentPv.moves[0], board::makeMoveWord(sq("h1"), sq("g2"), board::KING, board::QUEEN, 0, 0));
    ASSERT_FALSE(thinkingLines.empty());
    EXPECT_EQ(thinkingLines.back().depth, 1);
}

TEST_F(RootTest, depthLimitEndsTheLoopAndEveryIterationPrintsALine) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    searchToDepth(4);
    EXPECT_EQ(currentPv.depth, 4);
    EXPECT_NE(currentPv.moves[0], board::NO_MOVE);
    ASSERT_FALSE(thinkingLines.empty());
    EXPECT_EQ(thinkingLines.back().depth, 4);
    EXPECT_EQ(thinkingLines.back().line.front(), currentPv.moves[0]);
}

// An analysis of an hour passes 2^32 nodes: the count the thinking lines get goes on.
TEST_F(RootTest, thinkingLinesCountNodesPastThirtyTwoBits) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    search::limits.maxDepth = 3;
    prepareRoot();
    const std::uint64_t nearTheTop = (std::uint64_t{1} << 32) - 10;
    search::info.nodeCount = nearTheTop;
    search::iterativeDeepening();
    ASSERT_FALSE(thinkingLines.empty());
    EXPECT_GT(thinkingLines.back().nodes, std::uint64_t{1} << 32);
}

TEST_F(RootTest, exactEntryForTheRootAnswersAtOnceWithTheTablesLine) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const board::Move e4 = board::makeMoveWord(sq("e2"), sq("e4"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP);
    const board::Move e5 = board::makeMoveWord(sq("e7"), sq("e5"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP);
    search::hashStore(10, 55, search::HASH_EXACT, e4, 0, 0);
    board::makeMove(e4);
    board::swapSides();
    search::hashStore(9, -55, search::HASH_EXACT, e5, 0, 0);
    board::swapSides();
    board::unmakeMove(e4);

    searchToDepth(3);
    EXPECT_EQ(currentPv.score, 55);
    EXPECT_EQ(currentPv.depth, 3);
    ASSERT_FALSE(thinkingLines.empty());
    const ThinkingLine& first = thinkingLines.front();
    EXPECT_EQ(first.score, 55);
    EXPECT_EQ(first.nodes, 1u);
    EXPECT_EQ(first.elapsed, 0u);
    // A record is lengthened from the table up to its depth in moves.
    EXPECT_EQ(first.line, std::vector<board::Move>{e4});
    EXPECT_EQ(thinkingLines.back().depth, 3);
    EXPECT_EQ(thinkingLines.back().line, (std::vector<board::Move>{e4, e5}));
}

TEST_F(RootTest, failHighPrintsItsScoreAndResearchesAboveBeta) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    prepareRoot();
    const int score = search::searchRoot(-2000, -1999, 2);
    ASSERT_FALSE(thinkingLines.empty());
    EXPECT_GE(thinkingLines.front().score, -1999);
    EXPECT_GT(score, -1999);
    EXPECT_EQ(currentPv.score, score);
}

// Every White move allows Rh7 mate, which depth 1 cannot see: depth 2 fails low.
// With time left (the clock never decides here) the window only moves down and
// depth 3 fails low again, which is re-searched at once and finds the mate; at the
// depth limit the first fail low is re-searched at once.
constexpr const char* MATED_NEXT_MOVE = "8/r7/8/8/8/8/P4k2/7K w - - 0 1";

TEST_F(RootTest, failLowMovesTheWindowDownOnceThenResearchesWithTheLowerBoundOpen) {
    setUpFen(MATED_NEXT_MOVE);
    searchToDepth(10);
    EXPECT_EQ(currentPv.score, 3 - 32768);
    EXPECT_EQ(currentPv.depth, 3);
    // No depth-2 line at all: the line that closes depth 2 shows the depth-1 record.
    std::size_t firstDepthThree = 0;
    while (firstDepthThree < thinkingLines.size() && thinkingLines[firstDepthThree].depth != 3) {
        EXPECT_NE(thinkingLines[firstDepthThree].depth, 2);
        ++firstDepthThree;
    }
    ASSERT_GE(firstDepthThree, 1u);
    ASSERT_LT(firstDepthThree, thinkingLines.size());
    EXPECT_EQ(thinkingLines[firstDepthThree - 1].depth, 1);
    EXPECT_GT(thinkingLines[firstDepthThree - 1].score, -32704);
}

TEST_F(RootTest, failLowAtTheDepthLimitIsResearchedAtOnce) {
    setUpFen(MATED_NEXT_MOVE);
    searchToDepth(2);
    EXPECT_EQ(currentPv.score, 3 - 32768);
    EXPECT_EQ(currentPv.depth, 2);
}

// Input that arrives while searching ends the search at the next poll beyond depth 2;
// the last line repeats the last completed update.
TEST_F(RootTest, waitingInputAbortsBeyondDepthTwo) {
    setUpFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 1");
    search::clockOf(board::sideToMove).timeLeftMs = 1000000;
    search::limits.pollingEnabled = true;
    inputWaiting = true;
    searchToDepth(12);
    EXPECT_EQ(search::info.abortSearch, 1);
    EXPECT_GE(currentPv.depth, 2);
    EXPECT_LT(currentPv.depth, 12);
    EXPECT_NE(currentPv.moves[0], board::NO_MOVE);
    ASSERT_FALSE(thinkingLines.empty());
    EXPECT_EQ(thinkingLines.back().depth, currentPv.depth);
    EXPECT_EQ(thinkingLines.back().score, currentPv.score);
    EXPECT_EQ(board::ply, 1);
}

// No time beyond the overhead: the first iteration still gives a move, and the
// first poll after it (some hundred nodes on) ends the search.
TEST_F(RootTest, noTimeLeftStillCompletesDepthOne) {
    setUpFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 1");
    search::clockOf(board::sideToMove).timeLeftMs = search::DEFAULT_MOVE_OVERHEAD_MS;
    search::limits.pollingEnabled = true;
    searchToDepth(12);
    EXPECT_EQ(search::timing.hardLimitMs, 0);
    EXPECT_EQ(search::info.abortSearch, 1);
    EXPECT_GE(currentPv.depth, 1);
    EXPECT_LT(currentPv.depth, 12);
    EXPECT_NE(currentPv.moves[0], board::NO_MOVE);
}

TEST_F(RootTest, orderRootMovesAddsExchangeThreatCaptureAndAttackTerms) {
    // exd5 wins an undefended queen with the pawn that the queen attacks.
    setUpFen("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    prepareRoot();
    const board::Move exd5 = listedMove(1, "e4", "d5");
    ASSERT_NE(exd5, board::NO_MOVE);
    for (int i = 0; i < movegen::plyMoveCount[1]; ++i) {
        if (movegen::plyMoves[1][i] != exd5) continue;
        // 2304 won + 100 + 256/64 for leaving an attacked square + 50 - pawn.
        EXPECT_EQ(movegen::plyScores[1][i], 2304 + 100 + 4 + 50 - 1);
    }
}

// The attack bonus is what a quiet root move scores beyond its exchange terms; only
// the most valuable kind the moved piece hits from its target counts.
struct AttackBonusCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int bonus;
};

constexpr AttackBonusCase ATTACK_BONUS_CASES[] = {
    {"pawnChecks", "8/8/8/3k4/8/4P3/8/K7 w - - 0 1", "e3", "e4", 23},
    {"pawnHitsQueenBeforeRook", "8/8/8/3q1r2/8/4P3/8/K6k w - - 0 1", "e3", "e4", 8},
    {"pawnHitsMinorPiece", "7k/8/8/3n4/8/8/4P3/K7 w - - 0 1", "e2", "e4", 2},
    {"knightHitsQueenBeforeRook", "2q4k/5r2/8/8/4N3/8/8/K7 w - - 0 1", "e4", "d6", 7},
    {"knightGetsNothingForAMinorPiece", "7k/1b6/8/8/4N3/8/8/K7 w - - 0 1", "e4", "d6", 0},
    {"bishopChecks", "7k/8/8/8/8/8/8/K3B3 w - - 0 1", "e1", "c3", 22},
    {"bishopHitsRook", "7k/8/8/8/7r/8/8/K3B3 w - - 0 1", "e1", "f2", 3},
    {"rookChecksBeforeHittingTheQueen", "3q4/8/8/7k/8/8/8/K2R4 w - - 0 1", "d1", "d5", 20},
    {"rookGetsNothingForAMinorPiece", "7k/8/8/8/8/8/6n1/K2R4 w - - 0 1", "d1", "d2", 0},
    {"queenChecks", "7k/8/8/8/8/8/8/K2Q4 w - - 0 1", "d1", "d4", 19},
    {"queenGetsNothingForAQueen", "7k/8/8/8/8/8/6q1/K2Q4 w - - 0 1", "d1", "d2", 0},
};

class AttackBonusTest : public SearchTest, public ::testing::WithParamInterface<AttackBonusCase> {};

TEST_P(AttackBonusTest, countsTheMostValuableTargetOnly) {
    const AttackBonusCase& c = GetParam();
    setUpFen(c.fen);
    prepareRoot();
    const board::Move m = listedMove(1, c.from, c.to);
    ASSERT_NE(m, board::NO_MOVE);
    const int exchangeTerms = movegen::exchangeGain(board::sideToMove, board::opponent, sq(c.from), sq(c.to)) + 100 -
                              (movegen::exchangeThreat(sq(c.from)) >> 6);
    for (int i = 0; i < movegen::plyMoveCount[1]; ++i) {
        if (movegen::plyMoves[1][i] == m) {
            EXPECT_EQ(movegen::plyScores[1][i] - exchangeTerms, c.bonus);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackBonusTest, ::testing::ValuesIn(ATTACK_BONUS_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The root's secondary key is the position after the move judged with the mover
// still on move, so the threats are the mover's: Rg7 leaves the rook (hit by the
// king) and the bishop (hit by the rook) undefended, two threats for -128; every
// other term is even (piece-square -32 each, open-file rook 30 each).
TEST_F(RootTest, orderRootMovesJudgesThePositionWithTheMoverOnMove) {
    setUpFen("7k/8/8/8/8/8/r3B3/6RK w - - 0 1");
    prepareRoot();
    const board::Move rg7 = listedMove(1, "g1", "g7");
    ASSERT_NE(rg7, board::NO_MOVE);
    for (int i = 0; i < movegen::plyMoveCount[1]; ++i) {
        if (movegen::plyMoves[1][i] == rg7) {
            EXPECT_EQ(movegen::plyTiebreaks[1][i], -128);
        }
    }
}

struct RescoreCase {
    const char* name;
    int depth;
    int scoreBefore;
    bool isHashMove;
    int captured;
    int scoreAfter;
};

constexpr RescoreCase RESCORE_CASES[] = {
    {"depthOneKeepsScores", 1, 777, false, 0, 777},
    {"hashMoveLeads", 2, 5, true, 0, 32768},
    {"earlierBestSinksByOne", 3, 32768, false, 0, 32767},
    {"captureByVictimAndAttacker", 3, 900, false, board::ROOK, 1280 - board::QUEEN},
    {"quietMoveGetsZero", 3, 900, false, 0, 0},
};

class RescoreTest : public SearchTest, public ::testing::WithParamInterface<RescoreCase> {};

TEST_P(RescoreTest, ordersByLastBestThenCaptures) {
    const RescoreCase& c = GetParam();
    const board::Move m = board::makeMoveWord(sq("d1"), sq("d8"), board::QUEEN, c.captured, 0, 0);
    movegen::plyMoveCount[1] = 1;
    movegen::plyMoves[1][0] = m;
    movegen::plyScores[1][0] = c.scoreBefore;
    search::frames[1].hashMove = c.isHashMove ? m : board::NO_MOVE;
    search::rescoreRootMoves(c.depth);
    EXPECT_EQ(movegen::plyScores[1][0], c.scoreAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, RescoreTest, ::testing::ValuesIn(RESCORE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RootTest, extendPvFromHashCutsTheLineAtTheFirstMoveThatNoLongerFits) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    search::info.ply = 1;
    search::PvRecord record;
    record.depth = 5;
    record.moves[0] = board::makeMoveWord(sq("g1"), sq("f3"), board::KNIGHT, 0, 0, 0);
    record.moves[1] = board::makeMoveWord(sq("g1"), sq("f3"), board::KNIGHT, 0, 0, 0);  // White's move again
    record.moves[2] = board::makeMoveWord(sq("b8"), sq("c6"), board::KNIGHT, 0, 0, 0);
    record.moves[3] = board::NO_MOVE;
    const std::uint64_t keyBefore = board::hashKey;
    search::extendPvFromHash(record);
    EXPECT_NE(record.moves[0], board::NO_MOVE);
    EXPECT_EQ(record.moves[1], board::NO_MOVE);
    EXPECT_EQ(board::hashKey, keyBefore);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

TEST_F(RootTest, extendPvFromHashStopsBeforeAMoveIntoCheck) {
    setUpFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    search::info.ply = 1;
    const board::Move rookUp = board::makeMoveWord(sq("a1"), sq("a7"), board::ROOK, 0, 0, 0);
    const board::Move intoCheck = board::makeMoveWord(sq("e8"), sq("e7"), board::KING, 0, 0, 0);
    search::makeAndDescend(rookUp);
    search::hashStore(3, 0, search::HASH_EXACT, intoCheck, 0, 0);
    ASSERT_EQ(search::hashProbe().move, intoCheck);
    search::unmakeAndReturn(rookUp);
    search::PvRecord record;
    record.depth = 5;
    record.moves[0] = rookUp;
    record.moves[1] = board::NO_MOVE;
    search::extendPvFromHash(record);
    EXPECT_EQ(record.moves[0], rookUp);
    EXPECT_EQ(record.moves[1], board::NO_MOVE);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

// The search's own line may hold a move a cut node took from the table, which is only
// pseudo-legal there: the line ends before it, and nothing from the table follows.
TEST_F(RootTest, extendPvFromHashEndsTheSearchLineBeforeAMoveIntoCheck) {
    setUpFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    search::info.ply = 1;
    const board::Move rookUp = board::makeMoveWord(sq("a1"), sq("a7"), board::ROOK, 0, 0, 0);
    const board::Move intoCheck = board::makeMoveWord(sq("e8"), sq("e7"), board::KING, 0, 0, 0);
    const board::Move kingBack = board::makeMoveWord(sq("e1"), sq("e2"), board::KING, 0, 0, 0);
    search::PvRecord record;
    record.depth = 5;
    record.moves[0] = rookUp;
    record.moves[1] = intoCheck;
    record.moves[2] = kingBack;
    record.moves[3] = board::NO_MOVE;
    const std::uint64_t keyBefore = board::hashKey;
    search::extendPvFromHash(record);
    EXPECT_EQ(record.moves[0], rookUp);
    EXPECT_EQ(record.moves[1], board::NO_MOVE);
    EXPECT_EQ(board::hashKey, keyBefore);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

// True when every move of the line is legal where it is played.
bool lineIsLegal(const board::Move* line) {
    int played = 0;
    bool legal = true;
    for (; legal && line[played] != board::NO_MOVE; ++played) {
        board::Move m = line[played];
        legal = movegen::findLegalMove(m) != 0 && m == line[played];
        if (!legal) break;
        board::playMove(m);
    }
    while (played > 0) {
        --played;
        board::takeBackMove(line[played]);
    }
    return legal;
}

struct SeveralLinesCase {
    const char* name;
    const char* fen;
    int wanted;
    int expected;  // fewer when the position has fewer legal moves
};

constexpr SeveralLinesCase SEVERAL_LINES_CASES[] = {
    {"threeOfMany", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 3, 3},
    // The queen on d5 hangs: the best line takes it, the others cannot.
    {"oneCaptureAboveTheRest", "4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", 4, 4},
    {"moreLinesThanMoves", "k7/8/8/8/8/8/8/K7 w - - 0 1", 5, 3},
};

class SeveralLinesTest : public SearchTest, public ::testing::WithParamInterface<SeveralLinesCase> {};

TEST_P(SeveralLinesTest, haveDistinctFirstMovesBestFirstAndLegalLines) {
    const SeveralLinesCase& c = GetParam();
    setUpFen(c.fen);
    const std::uint64_t keyBefore = board::hashKey;
    search::limits.multiPv = c.wanted;
    searchToDepth(5);
    ASSERT_EQ(search::pvLineCount, c.expected);
    for (int k = 0; k < c.expected; ++k) {
        const search::PvRecord& line = search::pvLines[k];
        ASSERT_NE(line.moves[0], board::NO_MOVE) << "line " << k;
        EXPECT_EQ(line.depth, 5);
        EXPECT_TRUE(lineIsLegal(line.moves)) << "line " << k;
        if (k > 0) {
            EXPECT_GE(search::pvLines[k - 1].score, line.score) << "line " << k;
        }
        for (int j = 0; j < k; ++j) EXPECT_NE(search::pvLines[j].moves[0], line.moves[0]) << "lines " << j << ", " << k;
    }
    // The move played is the first line's, and the last depth printed every line in order.
    EXPECT_EQ(currentPv.moves[0], search::pvLines[0].moves[0]);
    EXPECT_EQ(currentPv.score, search::pvLines[0].score);
    ASSERT_GE(thinkingLines.size(), static_cast<std::size_t>(c.expected));
    for (int k = 0; k < c.expected; ++k) {
        const ThinkingLine& printed = thinkingLines[thinkingLines.size() - c.expected + k];
        EXPECT_EQ(printed.depth, 5);
        EXPECT_EQ(printed.score, search::pvLines[k].score);
        EXPECT_EQ(printed.line.front(), search::pvLines[k].moves[0]);
        // Numbered as an interface shows them, of as many as were asked for.
        EXPECT_EQ(printed.lineIndex, k);
        EXPECT_EQ(printed.lineCount, c.wanted);
    }
    EXPECT_EQ(board::hashKey, keyBefore);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeveralLinesTest, ::testing::ValuesIn(SEVERAL_LINES_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RootTest, queenCaptureLeadsTheLinesAndOneLineIsTheOldSearch) {
    setUpFen("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    searchToDepth(5);
    const board::Move single = currentPv.moves[0];
    const int singleScore = currentPv.score;
    EXPECT_EQ(search::pvLineCount, 0);
    setUpFen("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    search::limits.multiPv = 3;
    searchToDepth(5);
    EXPECT_EQ(search::pvLines[0].moves[0], single);
    EXPECT_EQ(board::moveTo(single), sq("d5"));
    EXPECT_EQ(search::pvLines[0].score, singleScore);
}

// Part of the root list (the rest left out by the user): searched deeper than one
// move would be, and the root's table entry is left as it was.
TEST_F(RootTest, partialRootKeepsSearchingASingleMoveAndWritesNoRootEntry) {
    setUpFen("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    prepareRoot();
    const board::Move kingMove = listedMove(1, "e1", "f1");
    ASSERT_NE(kingMove, board::NO_MOVE);
    movegen::plyMoves[1][0] = kingMove;
    movegen::plyMoveCount[1] = 1;
    search::info.partialRoot = true;
    search::limits.maxDepth = 4;
    search::iterativeDeepening();
    EXPECT_EQ(currentPv.moves[0], kingMove);
    EXPECT_EQ(currentPv.depth, 4);
    EXPECT_LT(search::hashProbe().depth, 1);
}

// Several lines on a short clock, or with input waiting: once the first line of
// depth 1 is complete the search stops at the next poll, and the lines found so far
// are the answer, best first, each printed. Kiwipete has 48 moves, far more lines of
// depth 1 than fit between two polls.
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct EarlyStopCase {
    const char* name;
    bool input;
    std::int64_t timeLeftMs;
};

constexpr EarlyStopCase EARLY_STOP_CASES[] = {
    {"inputWaits", true, 1000000},
    {"noTimeLeft", false, search::DEFAULT_MOVE_OVERHEAD_MS},
};

class SeveralLinesStopTest : public SearchTest, public ::testing::WithParamInterface<EarlyStopCase> {};

TEST_P(SeveralLinesStopTest, endsWithinDepthOneOnceALineIsFound) {
    const EarlyStopCase& c = GetParam();
    setUpFen(KIWIPETE);
    search::clockOf(board::sideToMove).timeLeftMs = c.timeLeftMs;
    search::limits.pollingEnabled = true;
    search::limits.multiPv = search::MAX_PV_LINES;
    inputWaiting = c.input;
    searchToDepth(12);
    EXPECT_EQ(search::info.abortSearch, 1);
    ASSERT_GE(search::pvLineCount, 1);
    EXPECT_LT(search::pvLineCount, movegen::plyMoveCount[1]);
    for (int k = 0; k < search::pvLineCount; ++k) {
        const search::PvRecord& line = search::pvLines[k];
        EXPECT_EQ(line.depth, 1);
        EXPECT_TRUE(lineIsLegal(line.moves)) << "line " << k;
        if (k > 0) {
            EXPECT_GE(search::pvLines[k - 1].score, line.score) << "line " << k;
        }
    }
    EXPECT_EQ(currentPv.moves[0], search::pvLines[0].moves[0]);
    ASSERT_EQ(thinkingLines.size(), static_cast<std::size_t>(search::pvLineCount));
    EXPECT_EQ(thinkingLines.front().line.front(), search::pvLines[0].moves[0]);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(search::info.ply, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeveralLinesStopTest, ::testing::ValuesIn(EARLY_STOP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A node limit holds at any depth: the poll comes every eighth of it, and the search
// stops there once it has a move to play (quiescence nodes that stand pat do not
// count down to the poll, so the nodes run past by more than an eighth).
struct NodeLimitCase {
    const char* name;
    int multiPv;
    std::uint64_t nodeLimit;
};

constexpr NodeLimitCase NODE_LIMIT_CASES[] = {
    {"thousand", 1, 1000},
    {"withinDepthOne", 1, 400},  // depth 1 alone takes some 700 nodes
    {"severalLines", 3, 1000},
    {"severalLinesWithinDepthOne", search::MAX_PV_LINES, 1000},
};

class NodeLimitTest : public SearchTest, public ::testing::WithParamInterface<NodeLimitCase> {};

TEST_P(NodeLimitTest, endsTheSearchNearTheLimitWithAMove) {
    const NodeLimitCase& c = GetParam();
    setUpFen(KIWIPETE);
    search::clockOf(board::sideToMove).timeLeftMs = 1000000;
    search::limits.pollingEnabled = true;
    search::limits.multiPv = c.multiPv;
    search::limits.nodeLimit = c.nodeLimit;
    searchToDepth(12);
    EXPECT_GE(search::info.nodeCount, c.nodeLimit);
    EXPECT_LT(search::info.nodeCount, c.nodeLimit + c.nodeLimit / 2);
    EXPECT_LT(currentPv.depth, 12);
    ASSERT_NE(currentPv.moves[0], board::NO_MOVE);
    EXPECT_TRUE(lineIsLegal(currentPv.moves));
    EXPECT_EQ(board::ply, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeLimitTest, ::testing::ValuesIn(NODE_LIMIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace searchTest
