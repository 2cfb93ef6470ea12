/*
 * Pins down the primitives the board code builds on: the scan order of firstSquare, the square
 * count, the bit layout of a move word and the random generator's sequence. The generator is
 * global state, so each test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/bitboard.h"
#include "board/random.h"

using namespace board;

TEST(FirstSquare, takesTheHighestNumberedSquare) {
    struct Case {
        Bitboard set;
        Square expected;
    };
    // The empty set yields 32, which is also a real square (a4), so a caller has to test for
    // emptiness before it trusts the result.
    const Case cases[] = {
        {squareMask[0], 0},                    // a8 alone
        {squareMask[63], 63},                  // h1 alone
        {squareMask[56] | squareMask[7], 56},  // a1 and h8
        {0, 32},                               // empty set
        {squareMask[31] | squareMask[3], 31},  // only the high word left after the low one
    };
    for (const Case& c : cases) EXPECT_EQ(firstSquare(c.set), c.expected);
}

TEST(FirstSquare, loopVisitsFromH1TowardsA8) {
    Bitboard set = squareMask[0] | squareMask[63] | squareMask[36];  // a8, h1, e4
    std::vector<Square> order;
    while (set != 0) {
        const Square s = firstSquare(set);
        order.push_back(s);
        set &= squareClear[s];
    }
    EXPECT_EQ(order, (std::vector<Square>{63, 36, 0}));
}

TEST(CountSquares, countsEverySquare) {
    EXPECT_EQ(countSquares(~0ULL), 64);
    EXPECT_EQ(countSquares(0), 0);
}

TEST(MoveWord, packsFieldsAsDocumented) {
    // From fills the top byte and to the next: 52 = 0x34, 36 = 0x24. The moving piece follows in
    // bits 12 to 15, and the type sits at the low end.
    EXPECT_EQ(makeMoveWord(52, 36, PAWN, 0, 0, MOVE_DOUBLE_STEP), 0x34241001u);  // e2-e4
    EXPECT_EQ(makeMoveWord(60, 62, KING, 0, 0, MOVE_CASTLE_SHORT), 0x3C3E6003u);  // white short castling
    // Captured and promoted pieces differ here, so an exchange of the two fields would show.
    const Move m = makeMoveWord(12, 3, PAWN, QUEEN, KNIGHT, MOVE_NORMAL);
    EXPECT_EQ(moveFrom(m), 12);
    EXPECT_EQ(moveTo(m), 3);
    EXPECT_EQ(movePiece(m), PAWN);
    EXPECT_EQ(moveCaptured(m), QUEEN);
    EXPECT_EQ(movePromotion(m), KNIGHT);
    EXPECT_EQ(moveType(m), MOVE_NORMAL);
}

TEST(Random, zeroClockSeedsLikeAllOnes) {
    seedRandomWith(0);
    std::vector<std::uint32_t> fromZero;
    // Twenty draws exceed the longest lag of 11, so if they agree, the later output agrees too.
    for (int i = 0; i < 20; ++i) fromZero.push_back(random32());
    seedRandomWith(0xFFFFFFFFu);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random32(), fromZero[i]);
}

TEST(Random, followsTheLaggedRecurrence) {
    // x(n) = rotl(x(n-7) + x(n-11), 13): check it on a run of draws.
    seedRandomWith(12345);
    std::vector<std::uint32_t> x;
    for (int i = 0; i < 40; ++i) x.push_back(random32());
    // Index 11 is the first with both terms, x[4] and x[0]. The sum wraps at 32 bits before it is
    // rotated.
    for (std::size_t n = 11; n < x.size(); ++n) {
        const std::uint32_t sum = x[n - 7] + x[n - 11];
        EXPECT_EQ(x[n], (sum << 13) | (sum >> 19));
    }
    seedRandomWith(1);
    // Declarators are evaluated left to right, so low surely gets the first draw.
    const std::uint32_t low = random32(), high = random32();
    seedRandomWith(1);
    EXPECT_EQ(random64(), (std::uint64_t{high} << 32) | low);
}
