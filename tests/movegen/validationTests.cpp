/*
 * Checks isPseudoLegal, which decides whether a stored move word still fits the position on the
 * board. A row pairs a FEN with a move word built by hand, often one from a slightly different
 * position: the mover is gone, the victim was exchanged, or the en passant target has lapsed. The
 * answer covers piece, captured piece, path and move type, but not whether the mover's own king is
 * left in check.
 */
#include <gtest/gtest.h>

#include "movegen/validation.h"
#include "movegenFixture.h"

using namespace board;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

// The defaults give a quiet move of type MOVE_NORMAL. The promotion field is fixed at 0, so the
// table below holds no promotions.
constexpr Move mv(const char* from, const char* to, int piece, int captured = 0, int type = MOVE_NORMAL) {
    return makeMoveWord(sq(from), sq(to), piece, captured, 0, type);
}

struct ValidationCase {
    const char* name;
    const char* fen;
    Move move;
    int expected;
};

constexpr const char* CASTLE_FEN = "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1";

// The captured field must match the board: a knight taking a pawn on e5 is refused once a knight
// stands there, and so is a quiet word onto an occupied square. En passant carries captured piece
// 0 because its target square is empty. Castling is judged more strictly than other moves: an
// attacked f1 forbids the short one. An attacked b1 does not forbid the long one, since only the
// rook crosses it, but a piece on b1 does. The pinned knight on e2 may leave the file and is still
// accepted, so a caller has to test for check separately.
constexpr ValidationCase VALIDATION_CASES[] = {
    {"captureOfSameKind", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", mv("f3", "e5", KNIGHT, PAWN), 1},
    {"victimExchangedForOtherKind", "4k3/8/8/4n3/8/5N2/8/4K3 w - - 0 1", mv("f3", "e5", KNIGHT, PAWN), 0},
    {"quietMoveToOccupiedSquare", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", mv("f3", "e5", KNIGHT), 0},
    {"moverGone", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", mv("f3", "e5", KNIGHT), 0},
    {"opponentsPieceOnFrom", "4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", mv("f3", "e5", KNIGHT), 0},
    {"noPieceField", "4k3/8/8/8/8/5N2/8/4K3 w - - 0 1", mv("f3", "e5", NO_PIECE), 0},
    {"enPassantWhileTargetStands", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mv("e5", "d6", PAWN, 0, MOVE_EN_PASSANT), 1},
    {"enPassantAfterTargetLapsed", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", mv("e5", "d6", PAWN, 0, MOVE_EN_PASSANT), 0},
    {"doubleStepFree", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", mv("e2", "e4", PAWN, 0, MOVE_DOUBLE_STEP), 1},
    {"doubleStepBlockedInBetween", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", mv("e2", "e4", PAWN, 0, MOVE_DOUBLE_STEP), 0},
    {"blackSingleStep", "4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", mv("e7", "e6", PAWN), 1},
    {"pawnStepBackwards", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", mv("e3", "e2", PAWN), 0},
    {"pawnCaptureDiagonal", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", mv("e4", "d5", PAWN, KNIGHT), 1},
    {"pawnCaptureStraight", "4k3/8/8/4n3/4P3/8/8/4K3 w - - 0 1", mv("e4", "e5", PAWN, KNIGHT), 0},
    {"rookOpenFile", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", mv("a1", "a5", ROOK), 1},
    {"rookBlockedOnA3", "4k3/8/8/8/8/P7/8/R3K3 w - - 0 1", mv("a1", "a5", ROOK), 0},
    {"bishopDiagonal", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", mv("c1", "h6", BISHOP), 1},
    {"queenNotAKnightJump", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", mv("d1", "e3", QUEEN), 0},
    {"kingStep", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", mv("e1", "d2", KING), 1},
    {"kingTwoSquaresNotCastling", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", mv("e1", "g1", KING), 0},
    {"shortCastling", CASTLE_FEN, mv("e1", "g1", KING, 0, MOVE_CASTLE_SHORT), 1},
    {"longCastling", CASTLE_FEN, mv("e1", "c1", KING, 0, MOVE_CASTLE_LONG), 1},
    {"shortCastlingF1Attacked", "5r1k/8/8/8/8/8/8/R3K2R w KQ - 0 1", mv("e1", "g1", KING, 0, MOVE_CASTLE_SHORT), 0},
    {"longCastlingB1AttackedStillFine", "1r5k/8/8/8/8/8/8/R3K2R w KQ - 0 1",
     mv("e1", "c1", KING, 0, MOVE_CASTLE_LONG), 1},
    {"longCastlingB1Occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", mv("e1", "c1", KING, 0, MOVE_CASTLE_LONG), 0},
    {"castlingWithoutRight", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", mv("e1", "g1", KING, 0, MOVE_CASTLE_SHORT), 0},
    {"blackShortCastling", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", mv("e8", "g8", KING, 0, MOVE_CASTLE_SHORT), 1},
    {"castlingWordWithWrongTarget", CASTLE_FEN, mv("e1", "f1", KING, 0, MOVE_CASTLE_SHORT), 0},
    {"pinnedPieceStillAccepted", "4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", mv("e2", "c3", KNIGHT), 1},
};

class IsPseudoLegalTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(IsPseudoLegalTest, judgesStoredMove) {
    const ValidationCase& c = GetParam();
    setUpFen(c.fen);
    // The expected value is exactly 1 or 0, so another non-zero answer would fail.
    EXPECT_EQ(movegen::isPseudoLegal(c.move), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Validation, IsPseudoLegalTest, ::testing::ValuesIn(VALIDATION_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
