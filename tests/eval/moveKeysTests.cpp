// Move-generation keys that come from the evaluation's prepared tables: the
// piece-square part of the quiet moves' keys, the score bands and the order of
// whole lists once the evaluation has left its attack sets for the generator.
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "movegen/generate.h"
#include "movegen/legalMoves.h"
#include "movegen/movegenFixture.h"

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

// Squares run from a8 = 0 to h1 = 63, and each step lists its moves from high numbers to low:
// single pawn steps from file h to a, double steps likewise, then the g1 knight before the b1
// knight.
TEST(GenerateMoves, initialPositionOrderAndKeys) {
    setUpFen(START);
    eval::prepareEvaluation();
    movegen::generateMoves(1);
    const char* expected[] = {"h2h3", "g2g3", "f2f3", "e2e3", "d2d3", "c2c3", "b2b3", "a2a3", "h2h4", "g2g4",
                              "f2f4", "e2e4", "d2d4", "c2c4", "b2b4", "a2a4", "g1h3", "g1f3", "b1c3", "b1a3"};
    ASSERT_EQ(plyMoveCount[1], 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(moveText(plyMoves[1][i]), expected[i]) << "entry " << i;
        // All quiet moves here share one primary score, so only the tiebreak can tell them apart.
        EXPECT_EQ(plyScores[1][i], -25000) << expected[i];
    }
    EXPECT_EQ(moveType(plyMoves[1][11]), MOVE_DOUBLE_STEP);
    // The top byte is the origin and the next one the target: 0x34 = 52 = e2, 0x24 = 36 = e4.
    EXPECT_EQ(plyMoves[1][11], 0x34241001u);
    // The central double steps lie 76 above the -25000 base, the central knight moves 42 above it.
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "e2", "e4")], -24924);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "d2", "d4")], -24924);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "g1", "f3")], -24958);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "b1", "c3")], -24958);
    // e4/d4 lead, then the two central knight moves; the shield pawns' double steps trail.
    int best = -1000000;
    int highestShield = -1000000;
    int lowestOther = 1000000;
    for (int i = 0; i < 20; ++i) {
        const std::string text = moveText(plyMoves[1][i]);
        const bool shield = text == "a2a4" || text == "b2b4" || text == "g2g4" || text == "h2h4";
        // With e2e4 and d2d4 left out, the maximum over the other 18 moves has to be the knights'
        // value.
        if (text != "e2e4" && text != "d2d4") best = std::max(best, plyTiebreaks[1][i]);
        if (shield) {
            highestShield = std::max(highestShield, plyTiebreaks[1][i]);
        } else {
            lowestOther = std::min(lowestOther, plyTiebreaks[1][i]);
        }
    }
    EXPECT_EQ(best, -24958);
    // The single steps a2a3, b2b3, g2g3 and h2h3 count among the others. They stay inside the pawn
    // shield, while a double step leaves it, so even these must rank above the four double steps.
    EXPECT_LT(highestShield, lowestOther);
}

TEST(GenerateMoves, historyValueReplacesPieceSquareKey) {
    setUpFen(START);
    eval::prepareEvaluation();
    // The history index is origin * 64 + target, here 62 * 64 + 45 = 4013 for g1f3. The value
    // replaces the tiebreak instead of being added to it, so even a small 7 beats a piece-square
    // key near -25000.
    movegen::history.white[sq("g1") * 64 + sq("f3")] = 7;
    movegen::history.black[sq("b1") * 64 + sq("c3")] = 9;  // the other colour's table is not read
    movegen::generateMoves(1);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "g1", "f3")], 7);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "b1", "c3")], -24958);
}

struct ScoreCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int score;
};

// A capture starts at 256 times the victim's pawn units minus a small number for the attacker, 1
// for a pawn up to 6 for a king: knight takes rook is 5 * 256 - 2 = 1278. A defended victim of at
// least equal worth costs 5000 more. A losing capture costs 15000, or 20000 when a cheaper piece
// defends or the king captures. En passant scores as a defended pawn although nothing guards d6
// here. Quiet moves start at -25000 and lose 256 per unit when a cheaper piece attacks the target:
// queen to d2 gives -25000 - 9 * 256 = -27304.
constexpr ScoreCase SCORE_CASES[] = {
    {"knightTakesUndefendedRook", "4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", 1278},
    {"knightTakesBishopDefendedByPawn", "4k3/8/2p5/3b4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", -4234},
    {"bishopTakesKnightDefended", "4k3/8/2p5/3n4/8/8/6B1/4K3 w - - 0 1", "g2", "d5", -4235},
    {"knightTakesPawnDefendedByPawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", -19746},
    {"knightTakesPawnDefendedByRook", "3rk3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", -14746},
    {"rookTakesKnightDefendedByPawn", "4k3/8/2p5/3n4/8/8/8/3RK3 w - - 0 1", "d1", "d5", 768 - 20004},
    {"queenTakesRookDefendedByRook", "3rk3/8/8/3r4/8/8/8/3QK3 w - - 0 1", "d1", "d5", 1280 - 20005},
    {"queenTakesRookDefendedByKing", "8/8/3k4/3r4/8/8/8/3QK3 w - - 0 1", "d1", "d5", 1280 - 15005},
    {"kingTakesUndefendedKnight", "4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1", "d2", 768 - 6},
    {"kingTakesDefendedKnight", "3rk3/8/8/8/8/8/3n4/4K3 w - - 0 1", "e1", "d2", 768 - 20006},
    {"pawnTakesUndefendedKnight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 767},
    {"pawnTakesDefendedPawn", "4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", -4745},
    {"enPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", -4745},
    {"queenQuietIntoKnightAttack", "4k3/8/8/8/2n5/8/8/3QK3 w - - 0 1", "d1", "d2", -27304},
    {"queenQuietNextToEnemyKing", "4k3/8/8/8/2n5/8/8/3QK3 w - - 0 1", "d1", "d7", -25000},
    {"knightQuietIntoPawnAttack", "4k3/8/8/8/8/2p5/8/1N2K3 w - - 0 1", "b1", "d2", -25768},
    {"knightQuietBesidePawnAttack", "4k3/8/8/8/2p5/8/8/1N2K3 w - - 0 1", "b1", "d2", -25000},
    {"rookQuietIntoBishopAttack", "4k3/8/8/8/8/5b2/8/R3K3 w - - 0 1", "a1", "a8", -26280},
    {"rookQuietIntoKnightAttack", "4k3/8/8/8/8/1n6/8/R3K3 w - - 0 1", "a1", "c1", -26280},
    {"rookQuietIntoQueenAttack", "4k3/8/8/8/8/7q/8/R3K3 w - - 0 1", "a1", "a3", -25000},
    {"kingQuietIntoAttack", "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1", "e2", -27404},
    {"kingQuietAway", "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", "e1", "f1", -25000},
};

class MoveScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(MoveScoreTest, primaryScore) {
    const ScoreCase& c = GetParam();
    setUpFen(c.fen);
    eval::prepareEvaluation();
    // The list is stored under the ply passed in, so the lookups below must use the same index.
    movegen::generateMoves(3);
    const int i = findEntry(3, c.from, c.to);
    // findEntry gives a negative index when the move is not in the list; stopping here keeps it
    // from being used on the score array.
    ASSERT_GE(i, 0);
    EXPECT_EQ(plyScores[3][i], c.score);
}

INSTANTIATE_TEST_SUITE_P(Bands, MoveScoreTest, ::testing::ValuesIn(SCORE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// inCheck picks the generator: generateMoves for evasions, generateCaptures for the rest.
struct OrderCase {
    const char* name;
    const char* fen;
    bool inCheck;
    const char* moves;  // the whole list, in order, promotion letters included
};

// The lists are not filtered for legality. In evasionPromotions the king may not step to d8, which
// lies between it and the a8 rook, but e8f8 is listed although f8 is still on the rook's line. The
// capture list also holds promotions without a capture, such as g7g8.
constexpr OrderCase ORDER_CASES[] = {
    // Promotions by advance; pawn captures towards file a, then towards file h (each with
    // the promotions first); knight, bishop, rook, queen and king captures; en passant.
    {"captureSteps", "r3k2r/1P4P1/2n2b2/3pP3/2N1B3/8/3n4/R2QK2R w KQkq d6 0 1", false,
     "g7g8q g7g8r g7g8b g7g8n b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n g7h8q g7h8r g7h8b g7h8n "
     "e5f6 c4d2 e4d5 h1h8 a1a8 d1d2 e1d2 e5d6"},
    // King steps off the blocking squares; pawn blocks (single, then double); pawn
    // capture of the checker; piece moves onto a blocking square.
    {"evasionSteps", "4k3/8/8/8/r6K/1P1PN3/2P3P1/8 w - - 0 1", true,
     "h4h3 h4g3 h4h5 h4g5 d3d4 b3b4 g2g4 c2c4 b3a4 e3g4 e3c4"},
    {"evasionPromotions", "r3K2k/1P6/8/8/8/8/8/8 w - - 0 1", true,
     "e8f7 e8e7 e8d7 e8f8 b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n"},
};

class GenerationOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GenerationOrderTest, wholeListInGenerationOrder) {
    const OrderCase& c = GetParam();
    setUpFen(c.fen);
    eval::prepareEvaluation();
    if (c.inCheck) {
        movegen::generateMoves(3);
    } else {
        // generateCaptures works from the attack sets that evaluate() leaves behind, so this call
        // has to come first.
        eval::evaluate();
        movegen::generateCaptures(3);
    }
    std::string list;
    for (int i = 0; i < plyMoveCount[3]; ++i) {
        if (i > 0) list += ' ';
        list += moveText(plyMoves[3][i]);
        const int promotion = movePromotion(plyMoves[3][i]);
        // The promotion code indexes the string directly; the leading blank stands for 0, so 2
        // gives n and 5 gives q.
        if (promotion != 0) list += " pnbrq"[promotion];
    }
    EXPECT_EQ(list, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Generation, GenerationOrderTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
