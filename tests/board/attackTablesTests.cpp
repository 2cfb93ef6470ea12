/*
 * Checks the attack, line, pawn, development and key tables of board/ against hand-worked squares
 * and slower recomputation. The slider lookups read global line occupancies, so setLines derives
 * these from a random board and slowSlider walks the same board as the reference. The rear pawn
 * tables are rebuilt from the stop masks, and the random keys are compared with a replay of the
 * seeded generator. Squares run from a8 = 0 to h1 = 63, so one rank up the board is -8.
 */
#include <gtest/gtest.h>

#include <random>

#include "board/attackTables.h"
#include "board/bitboard.h"
#include "board/position.h"
#include "board/random.h"
#include "support/squareNames.h"

using namespace board;
using testSupport::sq;
using testSupport::squares;

namespace {

// Slow reference: walk each direction until the edge or an occupied square.
Bitboard slowSlider(Square s, Bitboard occ, const int (*dirs)[2], int count) {
    Bitboard result = 0;
    for (int d = 0; d < count; ++d) {
        int r = rowOf(s), f = fileOf(s);
        for (;;) {
            r += dirs[d][0];
            f += dirs[d][1];
            if (r < 0 || r > 7 || f < 0 || f > 7) break;
            // The square is added before the occupancy test, so the first blocker of either colour
            // counts as attacked and ends the ray.
            result |= squareMask[r * 8 + f];
            if (occ & squareMask[r * 8 + f]) break;
        }
    }
    return result;
}

// Sets the line occupancies to match occ (only the four line arrays).
void setLines(Bitboard occ) {
    // The loop below only adds bits, so those of the previous board have to go first.
    for (int i = 0; i < 8; ++i) rankLine[i] = fileLine[i] = 0;
    for (int i = 0; i < 15; ++i) diagLine[i] = antiDiagLine[i] = 0;
    for (Square s = 0; s < 64; ++s) {
        if ((occ & squareMask[s]) == 0) continue;
        const int r = rowOf(s), f = fileOf(s);
        // File a is bit 7 and file h bit 0: pieces on a1 and d1 give rankLine[7] = 0x80 | 0x10 =
        // 0x90.
        rankLine[r] |= 1 << (7 - f);
        fileLine[f] |= 1 << (7 - r);
        // r + f is constant along a diagonal rising to the right: c1 (7 + 2) and d2 (6 + 3) share
        // entry 9.
        diagLine[r + f] |= 1 << (7 - f);
        // f - r runs from -7 to 7, and adding 7 makes it an index 0..14; c1 and b2 share entry 2.
        // The bit comes from the row here, not from the file as in diagLine.
        antiDiagLine[f - r + 7] |= 1 << (7 - r);
    }
}

}  // namespace

TEST(AttackFiles, documentedExamples) {
    // 0x90 holds the slider's own square a1 and a blocker on d1. The two lookups after it use 0, a
    // line on which not even the slider is marked.
    EXPECT_EQ(rankAttacks[sq("a1")][0x90], squares({"b1", "c1", "d1"}));
    EXPECT_EQ(diagAttacks[sq("c1")][0], squares({"d2", "e3", "f4", "g5", "h6"}));
    EXPECT_EQ(antiDiagAttacks[sq("c1")][0], squares({"b2", "a3"}));
}

TEST(AttackFiles, lookupsMatchASlowRayWalk) {
    const int rookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const int bishopDirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    std::mt19937_64 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        // And-ing two draws fills about a quarter of the squares, so some rays run far and others
        // stop early. The origin may be empty or occupied; its attacks must not depend on that.
        const Bitboard occ = rng() & rng();
        setLines(occ);
        for (Square s = 0; s < 64; ++s) {
            ASSERT_EQ(rookAttacksFrom(s), slowSlider(s, occ, rookDirs, 4)) << "square " << s;
            ASSERT_EQ(bishopAttacksFrom(s), slowSlider(s, occ, bishopDirs, 4)) << "square " << s;
        }
    }
    setLines(0);
}

TEST(ComputedTables, linesAndBetweenSets) {
    // The step is added repeatedly to get from the first square to the second: e1 is 60 and e8 is
    // 4, hence -8. Squares on no common line, or equal ones, give 0.
    EXPECT_EQ(lineStep[sq("e1")][sq("e8")], -8);
    EXPECT_EQ(lineStep[sq("e1")][sq("f3")], 0);
    EXPECT_EQ(lineStep[sq("e1")][sq("e1")], 0);
    EXPECT_EQ(lineStep[sq("a8")][sq("h1")], 9);
    EXPECT_EQ(betweenSquares[sq("e1")][sq("h1")], squares({"f1", "g1"}));
    EXPECT_EQ(betweenSquares[sq("e1")][sq("f1")], 0u);
    EXPECT_EQ(betweenSquares[sq("a1")][sq("h8")], squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
}

TEST(ComputedTables, leapersStayOnTheBoard) {
    EXPECT_EQ(knightAttackTable[sq("a1")], squares({"b3", "c2"}));
    EXPECT_EQ(kingAttackTable[sq("h8")], squares({"g8", "g7", "h7"}));
    // Edge files leave one capture square: 48 - 7 = 41 is b3, while 48 - 9 = 39 would wrap round
    // to h4.
    EXPECT_EQ(whitePawnAttackTable[sq("a2")], squares({"b3"}));
    EXPECT_EQ(blackPawnAttackTable[sq("h7")], squares({"g6"}));
    EXPECT_EQ(whitePawnAttackTable[sq("e8")], 0u);
    EXPECT_EQ(blackPawnAttackTable[sq("e1")], 0u);
}

TEST(PawnTables, stopMasksAndRearTables) {
    // The neighbouring files start two ranks ahead: an enemy pawn on d6 guards e5, but one on d5
    // guards no square in front of e4.
    EXPECT_EQ(whitePawnStopTable[sq("e4")],
              squares({"e5", "e6", "e7", "e8", "d6", "d7", "d8", "f6", "f7", "f8"}));
    EXPECT_EQ(blackPawnStopTable[sq("a5")], squares({"a4", "a3", "a2", "a1", "b3", "b2", "b1"}));
    EXPECT_EQ(whitePawnStopTable[sq("e1")], 0u);
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(whiteRearPawnTables[f][0], FULL_BOARD);
        EXPECT_EQ(blackRearPawnTables[f][0], FULL_BOARD);
    }
    // File e, one pawn on e2 (row 6, bit 5).
    EXPECT_EQ(whiteRearPawnTables[4][32],
              ~squares({"e3", "e4", "e5", "e6", "e7", "e8", "d4", "d5", "d6", "d7", "d8", "f4", "f5", "f6", "f7", "f8"}));
    // The rear table of a file equals the union of its pawns' stop masks.
    for (int m = 1; m < 64; ++m) {
        Bitboard whiteStops = 0, blackStops = 0;
        for (int k = 0; k < 6; ++k) {
            if ((m & (1 << k)) == 0) continue;
            // Bit k is a pawn on row k + 1 of file c, so m = 3 means pawns on c7 and c6.
            whiteStops |= whitePawnStopTable[(k + 1) * 8 + 2];
            blackStops |= blackPawnStopTable[(k + 1) * 8 + 2];
        }
        // The entry is the complement of the union, so a square stays in it only if no pawn's stop
        // mask covers it.
        EXPECT_EQ(whiteRearPawnTables[2][m], ~whiteStops) << m;
        EXPECT_EQ(blackRearPawnTables[2][m], ~blackStops) << m;
    }
}

TEST(ComputedTables, developmentSquares) {
    for (Square s : {57, 62}) EXPECT_EQ(whiteKnightDevelopment[s], 3);
    for (Square s : {1, 6}) EXPECT_EQ(blackKnightDevelopment[s], 3);
    for (Square s : {58, 61}) EXPECT_EQ(whiteBishopDevelopment[s], 3);
    for (Square s : {2, 5}) EXPECT_EQ(blackBishopDevelopment[s], 3);
    EXPECT_EQ(whiteKnightDevelopment[1], 0);
}

TEST(ComputedTables, keysDrawnInFixedOrder) {
    // Castling keys White short, White long, Black short, Black long; then per kind
    // 0..6 (0 = en passant) and square, White's key and Black's key in turn.
    seedRandomWith(4242u);
    buildTables();
    // Seeding again replays the stream that buildTables drew from. Each check below consumes one
    // draw, so their order is part of the test, and one extra or missing draw shifts every later
    // key.
    seedRandomWith(4242u);
    EXPECT_EQ(whiteSide.castleShortKey, random64());
    EXPECT_EQ(whiteSide.castleLongKey, random64());
    EXPECT_EQ(blackSide.castleShortKey, random64());
    EXPECT_EQ(blackSide.castleLongKey, random64());
    for (int kind = 0; kind <= KING; ++kind) {
        for (Square s = 0; s < 64; ++s) {
            ASSERT_EQ(whiteSide.squareKeys[kind][s], random64()) << kind << " " << s;
            ASSERT_EQ(blackSide.squareKeys[kind][s], random64()) << kind << " " << s;
        }
    }
    clearPosition();  // the keys changed under whatever position stood
}
