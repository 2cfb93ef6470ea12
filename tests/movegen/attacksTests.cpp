/*
 * Checks the attack queries and the castling rights on small positions with known answers. The
 * board is shared global state, so each test first loads its position with setUpFen and the
 * queries then answer for whatever was set up or moved last. A table drives isAttacked one side
 * and one square at a time, while attackersOf is compared as a whole bitboard, where an extra
 * attacker fails as surely as a missing one. The castling tests also play moves.
 */
#include <gtest/gtest.h>

#include "board/makeMove.h"
#include "movegen/attacks.h"
#include "movegenFixture.h"

using namespace board;
using movegen::attackersOf;
using movegen::canCastleLong;
using movegen::canCastleShort;
using movegen::isAttacked;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct AttackCase {
    const char* name;
    const char* fen;
    bool white;  // attacking side
    const char* square;
    // A yes or no, not a count: in the start position two pawns and a knight cover f3, and the
    // answer is still 1.
    int expected;
};

// For pawnNotAcrossEdge, count squares along the ranks from a1 as 0: a4 is 24 and h4 is 31, so a
// capture step of 7 without an edge check would wrap round to h4.
constexpr AttackCase ATTACK_CASES[] = {
    {"startWhiteCoversF3", START, true, "f3", 1},
    {"startBlackMissesF3", START, false, "f3", 0},
    {"queenOnDiagonal", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", true, "e5", 1},
    {"queenDiagonalBlocked", "4k3/8/8/8/8/8/1P6/Q3K3 w - - 0 1", true, "e5", 0},
    {"blackPawnAttacksDownward", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", false, "e4", 1},
    {"blackPawnNotUpward", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", false, "e6", 0},
    {"whitePawnAttacksUpward", "4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", true, "c5", 1},
    {"pawnNotAcrossEdge", "4k3/8/8/8/P7/8/8/4K3 w - - 0 1", true, "h4", 0},
    {"kingNeighbour", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, "d2", 1},
    {"rookThroughOwnPieceBlocked", "4k3/8/8/8/4P3/8/8/4R1K1 w - - 0 1", true, "e6", 0},
};

class IsAttackedTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(IsAttackedTest, answersFromTables) {
    const AttackCase& c = GetParam();
    setUpFen(c.fen);
    // The attacker is passed in and need not be the side to move; the black pawn cases have White
    // to move.
    EXPECT_EQ(isAttacked(c.white ? &whiteSide : &blackSide, sq(c.square)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Attacks, IsAttackedTest, ::testing::ValuesIn(ATTACK_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AttackQueries, noKingSquareIsNeverAttacked) {
    setUpFen("8/8/8/8/8/8/8/QQQQK3 w - - 0 1");
    // Confirms the setup first: without a black king the square is NO_SQUARE, which both queries
    // must accept and answer with nothing.
    ASSERT_EQ(blackSide.kingSquare, NO_SQUARE);
    EXPECT_EQ(isAttacked(&whiteSide, blackSide.kingSquare), 0);
    EXPECT_EQ(attackersOf(NO_SQUARE), 0u);
}

TEST(AttackQueries, attackersOfIncludesOnlyFrontPieces) {
    setUpFen("4r1k1/8/8/8/8/8/4Q3/4R1K1 w - - 0 1");
    // The rook on e1 is left out because the queen on e2 stands in front of it.
    EXPECT_EQ(attackersOf(sq("e5")), squareMask[sq("e2")] | squareMask[sq("e8")]);
}

TEST(AttackQueries, attackersOfCollectsEveryKindOfBothColours) {
    // e4 is hit by pawns d3 (white) and f5 (black), knights f2 and c5, bishop h1, rook e1, king d4.
    setUpFen("6k1/8/8/2n2p2/3K4/3P4/5N2/4R2b w - - 0 1");
    const Bitboard expected = squareMask[sq("d3")] | squareMask[sq("f5")] | squareMask[sq("f2")] |
                              squareMask[sq("c5")] | squareMask[sq("h1")] | squareMask[sq("e1")] |
                              squareMask[sq("d4")];
    EXPECT_EQ(attackersOf(sq("e4")), expected);
}

TEST(CastlingRights, kingThatMovedAndReturnedLosesBoth) {
    setUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(canCastleShort(&whiteSide), 1);
    EXPECT_EQ(canCastleLong(&whiteSide), 1);
    const Move out = makeMoveWord(sq("e1"), sq("f1"), KING, 0, 0, MOVE_NORMAL);
    const Move back = makeMoveWord(sq("f1"), sq("e1"), KING, 0, 0, MOVE_NORMAL);
    // makeMove does not change the side to move, so White can make both moves in a row. The
    // placement is then the same as before, and only the remembered king move can explain the lost
    // rights.
    makeMove(out);
    makeMove(back);
    EXPECT_EQ(canCastleShort(&whiteSide), 0);
    EXPECT_EQ(canCastleLong(&whiteSide), 0);
    EXPECT_EQ(canCastleShort(&blackSide), 1);
}

TEST(CastlingRights, capturedRookTakesOnlyItsWing) {
    setUpFen("r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1");
    makeMove(makeMoveWord(sq("g2"), sq("h1"), BISHOP, ROOK, 0, MOVE_NORMAL));
    EXPECT_EQ(canCastleShort(&whiteSide), 0);
    EXPECT_EQ(canCastleLong(&whiteSide), 1);
}

TEST(CastlingRights, blackRightsReadFromItsOwnCorner) {
    setUpFen("r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1");
    EXPECT_EQ(canCastleShort(&blackSide), 0);
    EXPECT_EQ(canCastleLong(&blackSide), 1);
    EXPECT_EQ(canCastleShort(&whiteSide), 1);
    EXPECT_EQ(canCastleLong(&whiteSide), 0);
}

}  // namespace
