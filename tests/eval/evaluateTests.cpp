// Static evaluation: the initial position, the scaled passed-pawn bonus, exact
// scores of small positions that isolate one term, threats of the side to move
// and positions that lack a king.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "board/attackTables.h"
#include "board/position.h"
#include "eval/evalTables.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "movegen/attacks.h"
#include "tests/eval/evalPositions.h"

namespace {

using evaltest::setUpPlacement;
using evaltest::sq;
using evaltest::squares;

class EvaluateTest : public ::testing::Test {
protected:
    void SetUp() override { eval::aggressiveness = eval::DEFAULT_AGGRESSIVENESS; }
    void TearDown() override { eval::aggressiveness = eval::DEFAULT_AGGRESSIVENESS; }
};

TEST_F(EvaluateTest, initialPositionIsLevelWithEitherSideToMove) {
    for (const bool whiteToMove : {true, false}) {
        SCOPED_TRACE(whiteToMove ? "White to move" : "Black to move");
        setUpPlacement(evaltest::INITIAL, whiteToMove);
        eval::prepareEvaluation();
        eval::evaluate();
        // Bishop pair +30, two bishops shut in by their own pawns -148, two rooks
        // without a pawnless file -50.
        EXPECT_EQ(board::whiteSide.evalBonus, -168);
        EXPECT_EQ(board::blackSide.evalBonus, -168);
        EXPECT_EQ(eval::staticScore(), 0);
        EXPECT_EQ(board::sideToMove->threatenedPieces, 0u);
        EXPECT_EQ(board::sideToMove->multipleThreats, 0);
    }
    // Pawn attacks lean the right way for each colour.
    EXPECT_EQ(board::whiteSide.pawnAttacksWest,
              squares({sq("a3"), sq("b3"), sq("c3"), sq("d3"), sq("e3"), sq("f3"), sq("g3")}));
    EXPECT_EQ(board::blackSide.pawnAttacksEast,
              squares({sq("b6"), sq("c6"), sq("d6"), sq("e6"), sq("f6"), sq("g6"), sq("h6")}));
}

struct PassedCase {
    const char* name;
    const char* placement;
    bool white;  // whose pawns are measured
    int bonus;
};

// The passed-pawn share of evalBonus is what disappears when passedBonus is zeroed.
constexpr PassedCase PASSED_CASES[] = {
    {"fullSet", "rnbqkbnr/1P6/8/8/8/8/8/K7", true, 46},
    {"loneRook", "4k2r/1P6/8/8/8/8/8/K7", true, 285},
    {"bareKing", "4k3/1P6/8/8/8/8/8/K7", true, 356},  // 1426 >> 2
    {"singleMinor", "4kn2/1P6/8/8/8/8/8/K7", true, 475},
    {"blackOnSecondRank", "4k3/8/8/8/8/8/1p6/K7", false, 356},
    {"onlyFrontPawnOfAFile", "rnbqkbnr/8/8/4P3/4P3/8/8/K7", true, 44},
};

class PassedPawnTest : public EvaluateTest, public ::testing::WithParamInterface<PassedCase> {};

TEST_P(PassedPawnTest, scalesWithTheOpponentsPieces) {
    setUpPlacement(GetParam().placement);
    eval::prepareEvaluation();
    board::SideState* side = GetParam().white ? &board::whiteSide : &board::blackSide;
    eval::evaluate();
    const int withBonus = side->evalBonus;
    for (int& bonus : side->passedBonus) bonus = 0;
    eval::evaluate();
    EXPECT_EQ(withBonus - side->evalBonus, GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassedPawnTest, ::testing::ValuesIn(PASSED_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct ScoreCase {
    const char* name;
    const char* placement;  // White to move; kings on h1/b1 and h8/g8 keep other terms quiet
    int aggressiveness;
    int whiteBonus;
};

constexpr ScoreCase SCORE_CASES[] = {
    {"oneBishop", "7k/8/8/3B4/8/8/8/7K", 128, 0},
    {"bishopPair", "7k/8/8/3B4/3B4/8/8/7K", 128, 30},
    {"threeBishopsPayThePairOnce", "7k/8/8/3B4/3BB3/8/8/7K", 128, 30},
    {"rookOnOpenFile", "7k/8/8/8/8/8/7K/R7", 128, 30},
    {"twoRooksOnOpenFiles", "7k/8/8/8/8/8/7K/RR6", 128, 60},
    {"rookOnHalfOpenFile", "7k/p7/8/8/8/8/7K/R7", 128, 20},
    // 160 + 80: both rook tables stop at eight rooks.
    {"tenRooksCountAsEight", "7k/8/8/8/RRRRRRRR/RR6/8/7K", 128, 240},
    // Pawn structure, no passed pawns: e4 isolated -32 and its stop square e5 ...
    {"stopSquareHoldsEnemyPiece", "7k/8/3p4/4n3/4P3/8/8/7K", 128, -42},  // ... blocked -10
    {"stopSquareHitByOneEnemyPawn", "7k/8/3p4/8/4P3/8/8/7K", 128, -44},  // ... controlled -12
    {"stopSquareHitByTwoEnemyPawns", "7k/8/3p1p2/8/4P3/8/8/7K", 128, -56},  // ... and hit twice -12
    // c4 and e4 isolated -64, both stop squares controlled by d6: -44, not 2 x -12.
    {"twoControlledStopSquares", "7k/8/3p4/8/2P1P3/8/8/7K", 128, -108},
    // Passed a6, b6 against a bare king 2 x 348, a2/b2 blocked by own pawns -10,
    // ten doubled pawns count as eight -64.
    {"tenPawnsCountAsEight", "7k/8/PP6/PP6/PP6/PP6/PP6/7K", 128, 622},
    // Qd3 reaches the zone (f5) and a checking square (g3): 11 x 128 / 31.
    {"queenAttacksKingWithOpenFile", "6k1/5p1p/8/8/8/3Q4/8/1K6", 128, 45},
    // Qe2 reaches the zone (e5-e8, h5) but no square from which it could check: 9.
    {"queenInZoneWithoutCheckingSquare", "5rk1/5p1p/6p1/8/8/8/4Q3/1K6", 128, 37},
    {"negativeAggressivenessTruncatesTowardsZero", "6k1/5p1p/8/8/8/3Q4/8/1K6", -100, -35},
    {"noKingAttackWhileEveryZoneFileHasAPawn", "6k1/4pppp/8/8/8/3Q4/8/1K6", 128, 0},
    // Without queens the zones are empty: the rook earns its open file only.
    {"noKingAttackWithoutQueens", "6k1/5p1p/8/8/8/3R4/8/1K6", 128, 30},
};

class ScoreTest : public EvaluateTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, givesTheExpectedWhiteBonus) {
    setUpPlacement(GetParam().placement);
    eval::aggressiveness = GetParam().aggressiveness;
    eval::prepareEvaluation();
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.evalBonus, GetParam().whiteBonus);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreTest, ::testing::ValuesIn(SCORE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EvaluateTest, twoThreatsCountOnlyForTheSideToMove) {
    // Knight d4 hit by the e5 pawn (guarded, yet a pawn's attack is a threat),
    // bishop a3 hit by the a7 rook and undefended.
    const char* placement = "7k/r7/8/4p3/3N4/B1P5/8/7K";
    setUpPlacement(placement, true);
    eval::prepareEvaluation();
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.threatenedPieces, squares({sq("d4"), sq("a3")}));
    EXPECT_EQ(board::whiteSide.multipleThreats, 1);
    const int whiteToMove = board::whiteSide.evalBonus;

    setUpPlacement(placement, false);
    eval::prepareEvaluation();
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.evalBonus - whiteToMove, -eval::TWO_THREATS);
}

TEST_F(EvaluateTest, rooksMovingSecondAreJudgedAgainstTheOtherSidesRooks) {
    // Black's rook finds a8 as its only square on a file without a black pawn, and
    // White's a1 rook covers it: that counts only when Black's rooks come second.
    const char* placement = "1r5k/1ppppppp/8/8/8/8/1PPPPPPP/R6K";
    setUpPlacement(placement, true);
    eval::prepareEvaluation();
    eval::evaluate();
    const int blackMovingSecond = board::blackSide.evalBonus;

    setUpPlacement(placement, false);
    eval::prepareEvaluation();
    eval::evaluate();
    EXPECT_EQ(blackMovingSecond - board::blackSide.evalBonus, eval::ROOK_NOT_ACTIVE);
}

TEST_F(EvaluateTest, threatsFollowTheOrderOfTheAttackers) {
    // Rook a1 hit by the b3 knight (defended by the king), queen d1 hit by the
    // d8 rook (defended too), the e4 knight is hit by nothing.
    setUpPlacement("3r3k/8/8/8/4N3/1n6/8/R2QK3");
    eval::prepareEvaluation();
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.threatenedPieces, squares({sq("a1"), sq("d1")}));
}

struct LostCastlingCase {
    const char* name;
    const char* placement;
    int penalty;
};

constexpr LostCastlingCase LOST_CASTLING_CASES[] = {
    {"enemyQueenOnBoard", "3qk3/8/8/8/8/8/8/R3K2R", eval::LOSTCASTLING},
    {"noEnemyQueen", "4k3/8/8/8/8/8/8/R3K2R", eval::LOSTCASTLING_NO_QUEEN},
};

class LostCastlingTest : public EvaluateTest, public ::testing::WithParamInterface<LostCastlingCase> {};

TEST_P(LostCastlingTest, chargesTheSideWhoseRookHasMoved) {
    setUpPlacement(GetParam().placement);
    eval::prepareEvaluation();
    ASSERT_EQ(board::whiteSide.castlingPlan, 1);
    eval::evaluate();
    const int intact = board::whiteSide.evalBonus;
    board::moveCount[sq("h1")] = 2;  // the rook went away and came back
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.evalBonus - intact, GetParam().penalty);
    board::whiteSide.hasCastled = 1;
    eval::evaluate();
    EXPECT_EQ(board::whiteSide.evalBonus, intact);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostCastlingTest, ::testing::ValuesIn(LOST_CASTLING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EvaluateTest, sideWithoutKingSkipsTheKingTerms) {
    for (const bool whiteToMove : {true, false}) {
        SCOPED_TRACE(whiteToMove ? "White to move" : "Black to move");
        setUpPlacement("r6q/8/8/8/8/8/8/4K2R", whiteToMove);
        eval::prepareEvaluation();
        eval::evaluate();
        EXPECT_EQ(board::blackSide.kingZone, 0u);
        EXPECT_EQ(board::blackSide.castlingPlan, 0);
        EXPECT_EQ(board::blackSide.allAttacks, board::blackSide.rookAttacks | board::blackSide.queenAttacks);
        // The side with a king adds its neighbours (d2 has no other White attacker).
        EXPECT_NE(board::whiteSide.allAttacks & board::squareMask[sq("d2")], 0u);
    }
}

// The generator's scores read the attack sets evaluate leaves; computeAttackSets
// gives the same sets from the bitboards alone. Pawns on the edge files of both
// colours, every piece kind, and a side without a king.
TEST_F(EvaluateTest, leavesTheAttackSetsComputeAttackSetsGives) {
    constexpr const char* PLACEMENTS[] = {
        "4k3/p6p/8/8/8/8/P6P/4K3",
        "r1bqkb1r/pp3ppp/2n2n2/3pp3/3PP3/2N2N2/PP3PPP/R1BQKB1R",
        "r6q/1p4p1/8/8/8/8/1P4P1/4K2R",
    };
    for (const char* placement : PLACEMENTS) {
        for (const bool whiteToMove : {true, false}) {
            SCOPED_TRACE(std::string(placement) + (whiteToMove ? " White to move" : " Black to move"));
            setUpPlacement(placement, whiteToMove);
            eval::prepareEvaluation();
            eval::evaluate();
            const board::SideState white = board::whiteSide, black = board::blackSide;
            movegen::computeAttackSets();
            const std::pair<const board::SideState*, const board::SideState*> sides[] = {
                {&white, &board::whiteSide}, {&black, &board::blackSide}};
            for (const auto& [evaluated, computed] : sides) {
                EXPECT_EQ(evaluated->pawnAttacksWest, computed->pawnAttacksWest);
                EXPECT_EQ(evaluated->pawnAttacksEast, computed->pawnAttacksEast);
                EXPECT_EQ(evaluated->pawnAttacks, computed->pawnAttacks);
                EXPECT_EQ(evaluated->knightAttacks, computed->knightAttacks);
                EXPECT_EQ(evaluated->bishopAttacks, computed->bishopAttacks);
                EXPECT_EQ(evaluated->rookAttacks, computed->rookAttacks);
                EXPECT_EQ(evaluated->queenAttacks, computed->queenAttacks);
                EXPECT_EQ(evaluated->allAttacks, computed->allAttacks);
            }
        }
    }
}

}  // namespace
