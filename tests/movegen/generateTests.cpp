#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "movegen/generate.h"
#include "movegen/legalMoves.h"
#include "movegenFixture.h"

using namespace board;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegen::plyScores;
using movegen::plyTiebreaks;
using movegenTest::findEntry;
using movegenTest::moveText;
using movegenTest::START;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

TEST(GenerateCaptures, quietPromotionsInFixedOrder) {
    setUpFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    movegen::generateMoves(2);
    const int kinds[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
    const int scores[4] = {-7953, -8977, -9489, -9489};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plyMoves[2][i], makeMoveWord(sq("b7"), sq("b8"), PAWN, 0, kinds[i], MOVE_NORMAL));
        EXPECT_EQ(plyScores[2][i], scores[i]);
    }
}

TEST(GenerateCaptures, blackCapturePromotionsTieOnBothKeys) {
    setUpFen("4k3/8/8/8/8/8/6p1/4K2R b - - 0 1");
    movegen::generateMoves(2);
    // g2xh1 first (four entries), then the quiet promotions on g1 follow the advance order.
    const int first = findEntry(2, "g2", "h1", QUEEN);
    ASSERT_GE(first, 0);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(plyScores[2][first + i], plyScores[2][first]);
        EXPECT_EQ(plyTiebreaks[2][first + i], plyTiebreaks[2][first]);
    }
    EXPECT_EQ(plyScores[2][first], 1280 - 1);
    EXPECT_EQ(moveCaptured(plyMoves[2][first]), ROOK);
    EXPECT_EQ(findEntry(2, "g2", "g1", QUEEN), 0);  // advances come before captures
}

struct CastlingCase {
    const char* name;
    const char* fen;
    bool shortExpected;
    bool longExpected;
};

constexpr CastlingCase CASTLING_CASES[] = {
    {"bothFree", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"kingInCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},
    {"f1Attacked", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
    {"g1Attacked", "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
    {"d1Attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
    {"c1Attacked", "2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
    {"b1AttackedOnly", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"b1Occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},
    {"g1Occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},
    {"noRight", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
    {"blackBoth", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
    {"blackF8Attacked", "r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", false, true},
};

class CastlingTest : public ::testing::TestWithParam<CastlingCase> {};

TEST_P(CastlingTest, generatedOnlyWhenSafeAndRightHeld) {
    const CastlingCase& c = GetParam();
    setUpFen(c.fen);
    movegen::generateMoves(4);
    const bool white = sideToMove == &whiteSide;
    const char* home = white ? "e1" : "e8";
    const int shortIndex = findEntry(4, home, white ? "g1" : "g8");
    const int longIndex = findEntry(4, home, white ? "c1" : "c8");
    EXPECT_EQ(shortIndex >= 0, c.shortExpected);
    EXPECT_EQ(longIndex >= 0, c.longExpected);
    if (shortIndex >= 0) {
        EXPECT_EQ(moveType(plyMoves[4][shortIndex]), MOVE_CASTLE_SHORT);
    }
    if (longIndex >= 0) {
        EXPECT_EQ(moveType(plyMoves[4][longIndex]), MOVE_CASTLE_LONG);
        EXPECT_EQ(plyScores[4][longIndex], -25000);
    }
}

INSTANTIATE_TEST_SUITE_P(Generation, CastlingTest, ::testing::ValuesIn(CASTLING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Castling, notAfterRookMovedAndReturned) {
    setUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Move moves[4] = {makeMoveWord(sq("h1"), sq("h2"), ROOK, 0, 0, MOVE_NORMAL),
                           makeMoveWord(sq("a8"), sq("a7"), ROOK, 0, 0, MOVE_NORMAL),
                           makeMoveWord(sq("h2"), sq("h1"), ROOK, 0, 0, MOVE_NORMAL),
                           makeMoveWord(sq("a7"), sq("a8"), ROOK, 0, 0, MOVE_NORMAL)};
    for (Move m : moves) {
        makeMove(m);
        swapSides();
    }
    movegen::generateMoves(4);
    EXPECT_LT(findEntry(4, "e1", "g1"), 0);
    EXPECT_GE(findEntry(4, "e1", "c1"), 0);
    swapSides();
    movegen::generateMoves(4);
    EXPECT_GE(findEntry(4, "e8", "g8"), 0);
    EXPECT_LT(findEntry(4, "e8", "c8"), 0);
    swapSides();
}

TEST(Evasions, onlyKingStepsBlocksAndCaptures) {
    // The rook on a1 checks along the first rank; the knight on b3 can block on c1 or take a1.
    setUpFen("4k3/8/8/8/8/1N6/8/r3K3 w - - 0 1");
    movegen::generateMoves(5);
    EXPECT_GE(findEntry(5, "b3", "c1"), 0);
    EXPECT_GE(findEntry(5, "b3", "a1"), 0);
    EXPECT_LT(findEntry(5, "b3", "d4"), 0);
    EXPECT_LT(findEntry(5, "e1", "d1"), 0);  // between checker and king
    EXPECT_GE(findEntry(5, "e1", "e2"), 0);
    EXPECT_GE(findEntry(5, "e1", "f1"), 0);  // along the checker's line, only the legal filter drops it
    EXPECT_EQ(plyScores[5][findEntry(5, "b3", "a1")], 1280 - KNIGHT);
    EXPECT_EQ(plyScores[5][findEntry(5, "b3", "c1")], -25000);
}

TEST(Evasions, doubleCheckStillOffersSingleAnswers) {
    // Rook a1 and knight f3 both check; the bishop can take the rook but that answers only one.
    setUpFen("4k3/8/8/8/8/2B2n2/8/r3K3 w - - 0 1");
    movegen::generateMoves(5);
    EXPECT_GE(findEntry(5, "c3", "a1"), 0);
    movegen::legalRootMoves(0);
    EXPECT_LT(findEntry(0, "c3", "a1"), 0);
}

TEST(Evasions, pawnBlocksCapturesAndEnPassantInFixedOrder) {
    // The bishop on b4 checks e1 over c3 and d2. En passant after c7-c5 does not answer
    // the check, yet it is offered and left to the legality test.
    setUpFen("4k3/8/8/2pP4/1b6/8/2P1P3/4K3 w - c6 0 1");
    movegen::generateMoves(5);
    const int single = findEntry(5, "c2", "c3");
    const int capture = findEntry(5, "d5", "c6");
    ASSERT_GE(single, 0);
    ASSERT_GE(capture, 0);
    EXPECT_LT(single, capture);
    EXPECT_EQ(moveType(plyMoves[5][capture]), MOVE_EN_PASSANT);
    EXPECT_LT(findEntry(5, "c2", "c4"), 0);
    EXPECT_LT(findEntry(5, "e2", "e3"), 0);
}

TEST(MissingKing, generatorsGiveNoKingMovesAndNoEvasions) {
    setUpFen("4k3/8/8/8/8/8/8/R7 w - - 0 1");
    ASSERT_EQ(sideToMove->kingSquare, NO_SQUARE);
    movegen::generateEvasions(6);
    EXPECT_EQ(plyMoveCount[6], 0);
    movegen::generateCaptures(6);
    movegen::generateQuietMoves(6);
    EXPECT_EQ(plyMoveCount[6], 14);  // the rook's moves only
}

TEST(ListBound, appendingStopsAtTheListSize) {
    // Quiet moves appended to a list that is nearly full must not spill into the next ply's list.
    setUpFen(START);
    movegen::plyMoves[8][0] = 0xDEADu;
    plyMoveCount[7] = movegen::MAX_MOVES - 6;
    movegen::generateQuietMoves(7);
    EXPECT_EQ(plyMoveCount[7], movegen::MAX_MOVES);
    EXPECT_EQ(movegen::plyMoves[8][0], 0xDEADu);
    EXPECT_EQ(moveText(plyMoves[7][movegen::MAX_MOVES - 1]), "c2c3");
}

}  // namespace
