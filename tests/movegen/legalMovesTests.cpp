/*
 * Checks two parts of the move generator on fixed positions: legalRootMoves, which leaves a ply's
 * list with legal moves only, and findLegalMove, which completes a bare from-to-promotion word. A
 * test reads a FEN with setUpFen, runs one of them, then inspects the global plyMoves and
 * plyMoveCount or the word it passed in. Position and lists are globals, so setUpFen has to come
 * first, or a test would judge what the previous one left behind.
 */
#include <gtest/gtest.h>

#include "movegen/generate.h"
#include "movegen/legalMoves.h"
#include "movegenFixture.h"

using namespace board;
using movegen::findLegalMove;
using movegen::legalRootMoves;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegenTest::findEntry;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

TEST(LegalRootMoves, initialPositionKeepsGenerationOrder) {
    setUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    movegen::generateMoves(1);
    Move generated[20];
    ASSERT_EQ(plyMoveCount[1], 20);
    // legalRootMoves writes to this same list, so the generated order must be saved before it
    // runs. All 20 opening moves are legal, so the list has to come back entry for entry.
    std::copy(plyMoves[1], plyMoves[1] + 20, generated);
    legalRootMoves(1);
    ASSERT_EQ(plyMoveCount[1], 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(plyMoves[1][i], generated[i]);
}

struct CountCase {
    const char* name;
    const char* fen;
    int legal;
};

// Two rows traced by hand: in enPassantExposesKing the push b5b6 and the king steps to a4, a6 and
// b6 make 4, while b5xc6 would take both pawns off the fifth rank and open it from the h5 rook to
// the a5 king. In capturePromotionsAndBothCastlings, 4 promotions on d8, 5 king steps, 2 castlings
// and 10 plus 9 rook moves make 30.
constexpr CountCase COUNT_CASES[] = {
    {"checkmated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 0},
    {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 48},
    {"enPassantExposesKing", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 4},
    {"moreMovesThanHalfAList", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 218},
    {"capturePromotionsAndBothCastlings", "3nk3/4P3/8/8/8/8/8/R3K2R w KQ - 0 1", 30},
};

class LegalCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(LegalCountTest, countsLegalMoves) {
    setUpFen(GetParam().fen);
    legalRootMoves(0);
    EXPECT_EQ(plyMoveCount[0], GetParam().legal);
}

INSTANTIATE_TEST_SUITE_P(Legal, LegalCountTest, ::testing::ValuesIn(COUNT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LegalRootMoves, pinnedPieceStaysOnItsLine) {
    // The e2 rook is pinned by the e8 rook against the e1 king.
    setUpFen("4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1");
    legalRootMoves(0);
    // On e5 the rook still stands between the two and on e8 it takes the pinning rook; d2 and a2
    // leave the file and expose the king.
    EXPECT_GE(findEntry(0, "e2", "e5"), 0);
    EXPECT_GE(findEntry(0, "e2", "e8"), 0);
    EXPECT_LT(findEntry(0, "e2", "d2"), 0);
    EXPECT_LT(findEntry(0, "e2", "a2"), 0);
}

TEST(LegalRootMoves, kingDoesNotStepAlongCheckersLine) {
    setUpFen("4k3/8/8/8/8/1N6/8/r3K3 w - - 0 1");
    legalRootMoves(0);
    // With the king still on e1, f1 looks shielded from the a1 rook; once the king has moved
    // there, the check runs on through e1. The knight on c1 blocks the line.
    EXPECT_LT(findEntry(0, "e1", "f1"), 0);
    EXPECT_GE(findEntry(0, "e1", "e2"), 0);
    EXPECT_GE(findEntry(0, "b3", "c1"), 0);
}

TEST(LegalRootMoves, sideWithoutKingKeepsEveryMove) {
    setUpFen("4k3/8/8/8/8/8/8/R7 w - - 0 1");
    movegen::generateCaptures(0);
    movegen::generateQuietMoves(0);
    // Without a white king no move can leave one in check, so the unfiltered count is also the
    // expected one.
    const int generated = plyMoveCount[0];
    legalRootMoves(0);
    EXPECT_EQ(plyMoveCount[0], generated);
}

struct LookupCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int promotion;
    Move expected;  // NO_MOVE when the look-up must fail
};

constexpr Move word(const char* from, const char* to, int piece, int captured, int promotion, int type) {
    return makeMoveWord(sq(from), sq(to), piece, captured, promotion, type);
}

constexpr const char* PROMOTION_FEN = "3nk3/4P3/8/8/8/8/8/R3K2R w KQ - 0 1";

// The typed word carries no piece, capture or type, so castling is found by the king's two-square
// step. En passant completes with captured piece 0, since d6 itself is empty.
constexpr LookupCase LOOKUP_CASES[] = {
    {"shortCastling", PROMOTION_FEN, "e1", "g1", 0, word("e1", "g1", KING, 0, 0, MOVE_CASTLE_SHORT)},
    {"longCastling", PROMOTION_FEN, "e1", "c1", 0, word("e1", "c1", KING, 0, 0, MOVE_CASTLE_LONG)},
    {"promotionNeedsItsLetter", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7", "e8", 0, NO_MOVE},
    {"promotionWithLetter", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7", "e8", QUEEN,
     word("e7", "e8", PAWN, 0, QUEEN, MOVE_NORMAL)},
    {"capturePromotionCompleted", PROMOTION_FEN, "e7", "d8", ROOK, word("e7", "d8", PAWN, KNIGHT, ROOK, MOVE_NORMAL)},
    {"pawnBlockedByKing", PROMOTION_FEN, "e7", "e8", QUEEN, NO_MOVE},
    {"enPassantByItsSquares", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", 0,
     word("e5", "d6", PAWN, 0, 0, MOVE_EN_PASSANT)},
    {"doubleStepTyped", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", "e4", 0, word("e2", "e4", PAWN, 0, 0, MOVE_DOUBLE_STEP)},
    {"plainKingStep", PROMOTION_FEN, "e1", "d2", 0, word("e1", "d2", KING, 0, 0, MOVE_NORMAL)},
    {"intoCheck", "3qk3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "d2", 0, NO_MOVE},
    {"emptyFromSquare", PROMOTION_FEN, "c3", "c4", 0, NO_MOVE},
};

class FindLegalMoveTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindLegalMoveTest, completesOrLeavesMove) {
    const LookupCase& c = GetParam();
    setUpFen(c.fen);
    plyMoveCount[5] = 7;  // another ply's list
    const Move typed = makeMoveWord(sq(c.from), sq(c.to), 0, 0, c.promotion, 0);
    // The look-up gets a copy, because on failure the word must still equal what was typed.
    Move move = typed;
    const int found = findLegalMove(move);
    EXPECT_EQ(found, c.expected != NO_MOVE ? 1 : 0);
    EXPECT_EQ(move, c.expected != NO_MOVE ? c.expected : typed);
    EXPECT_EQ(plyMoveCount[5], 7);  // the look-up works in the list of ply 0 only
}

INSTANTIATE_TEST_SUITE_P(Lookup, FindLegalMoveTest, ::testing::ValuesIn(LOOKUP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
