#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "movegen/generate.h"
#include "movegen/legalMoves.h"
#include "movegenFixture.h"

using namespace board;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegen::plyScores;
using movegen::plyTiebreaks;
using movegenTest::findEntry;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string moveText(Move m) {
    std::string text;
    text += static_cast<char>('a' + (moveFrom(m) & 7));
    text += static_cast<char>('8' - (moveFrom(m) >> 3));
    text += static_cast<char>('a' + (moveTo(m) & 7));
    text += static_cast<char>('8' - (moveTo(m) >> 3));
    return text;
}

TEST(GenerateMoves, initialPositionOrderAndKeys) {
    setUpFen(START);
    eval::prepareEvaluation();
    movegen::generateMoves(1);
    const char* expected[] = {"h2h3", "g2g3", "f2f3", "e2e3", "d2d3", "c2c3", "b2b3", "a2a3", "h2h4", "g2g4",
                              "f2f4", "e2e4", "d2d4", "c2c4", "b2b4", "a2a4", "g1h3", "g1f3", "b1c3", "b1a3"};
    ASSERT_EQ(plyMoveCount[1], 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(moveText(plyMoves[1][i]), expected[i]) << "entry " << i;
        EXPECT_EQ(plyScores[1][i], -25000) << expected[i];
    }
    EXPECT_EQ(moveType(plyMoves[1][11]), MOVE_DOUBLE_STEP);
    EXPECT_EQ(plyMoves[1][11], 0x34241001u);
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
        if (text != "e2e4" && text != "d2d4") best = std::max(best, plyTiebreaks[1][i]);
        if (shield) {
            highestShield = std::max(highestShield, plyTiebreaks[1][i]);
        } else {
            lowestOther = std::min(lowestOther, plyTiebreaks[1][i]);
        }
    }
    EXPECT_EQ(best, -24958);
    EXPECT_LT(highestShield, lowestOther);
}

TEST(GenerateMoves, historyValueReplacesPieceSquareKey) {
    setUpFen(START);
    eval::prepareEvaluation();
    movegen::history.white[sq("g1") * 64 + sq("f3")] = 7;
    movegen::history.black[sq("b1") * 64 + sq("c3")] = 9;  // the other colour's table is not read
    movegen::generateMoves(1);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "g1", "f3")], 7);
    EXPECT_EQ(plyTiebreaks[1][findEntry(1, "b1", "c3")], -24958);
}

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

struct ScoreCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int score;
};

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

class ScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, primaryScore) {
    const ScoreCase& c = GetParam();
    setUpFen(c.fen);
    eval::prepareEvaluation();
    movegen::generateMoves(3);
    const int i = findEntry(3, c.from, c.to);
    ASSERT_GE(i, 0);
    EXPECT_EQ(plyScores[3][i], c.score);
}

INSTANTIATE_TEST_SUITE_P(Bands, ScoreTest, ::testing::ValuesIn(SCORE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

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

struct OrderCase {
    const char* name;
    const char* fen;
    bool inCheck;
    const char* moves;  // the whole list, in order, promotion letters included
};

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

class OrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderTest, wholeListInGenerationOrder) {
    const OrderCase& c = GetParam();
    setUpFen(c.fen);
    eval::prepareEvaluation();
    if (c.inCheck) {
        movegen::generateMoves(3);
    } else {
        eval::evaluate();
        movegen::generateCaptures(3);
    }
    std::string list;
    for (int i = 0; i < plyMoveCount[3]; ++i) {
        if (i > 0) list += ' ';
        list += moveText(plyMoves[3][i]);
        const int promotion = movePromotion(plyMoves[3][i]);
        if (promotion != 0) list += " pnbrq"[promotion];
    }
    EXPECT_EQ(list, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Generation, OrderTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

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
