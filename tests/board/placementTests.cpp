/*
 * Puts single pieces on the board, takes them off again and checks that the state derived from
 * them keeps step: pawn file sets, passed squares, king squares, development and the hash key.
 * That state is global, so the fixture clears the position before each test. The tests then
 * compare fields of whiteSide and blackSide with values worked out by hand, and several end with
 * boardIsOk() as a check on the position as a whole. The last two tests cover the moved flags
 * worked out from a finished position.
 */
#include <gtest/gtest.h>

#include "board/attackTables.h"
#include "board/boardCheck.h"
#include "board/placement.h"
#include "board/position.h"
#include "board/fen.h"
#include "support/squareNames.h"

using namespace board;
using testSupport::sq;
using testSupport::squares;

namespace {

class Placement : public ::testing::Test {
protected:
    void SetUp() override { clearPosition(); }
};

}  // namespace

TEST_F(Placement, clearPositionEmptiesEverything) {
    putPiece(&whiteSide, sq("e4"), KING);
    clearPosition();
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(board::board[s], 0u);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(whiteSide.kingSquare, NO_SQUARE);
    EXPECT_EQ(blackSide.kingSquare, NO_SQUARE);
    for (const SideState* side : {&whiteSide, &blackSide}) {
        // Without pawns every file is pawnless and isolated and no square is stopped, so these
        // sets start as the full board, not as 0.
        EXPECT_EQ(side->isolatedFiles, FULL_BOARD);
        EXPECT_EQ(side->passedSquares, FULL_BOARD);
        EXPECT_EQ(side->pawnlessFiles, FULL_BOARD);
    }
    EXPECT_EQ(hashKey, 0u);
}

TEST_F(Placement, swapSidesTwiceIsIdentity) {
    SideState* s = sideToMove;
    swapSides();
    EXPECT_NE(sideToMove, s);
    swapSides();
    EXPECT_EQ(sideToMove, s);
}

TEST_F(Placement, pawnFileSets) {
    putPiece(&whiteSide, sq("e2"), PAWN);
    putPiece(&whiteSide, sq("e3"), PAWN);
    // doubledFiles holds the mask of the whole file, not the pawns' squares: e2 and e3 together
    // set all of file e, index 4 when a is 0.
    EXPECT_EQ(whiteSide.doubledFiles, fileMask[4]);
    removePiece(&whiteSide, sq("e3"));
    EXPECT_EQ(whiteSide.doubledFiles, 0u);
    EXPECT_EQ(whiteSide.pawnlessFiles & fileMask[4], 0u);
    // File d neighbours e, so it is not isolated while e holds a pawn.
    EXPECT_EQ(whiteSide.isolatedFiles & fileMask[3], 0u);
    removePiece(&whiteSide, sq("e2"));
    EXPECT_EQ(whiteSide.pawnlessFiles & fileMask[4], fileMask[4]);
    EXPECT_EQ(whiteSide.isolatedFiles & fileMask[3], fileMask[3]);  // c holds no white pawn either

    clearPosition();
    putPiece(&whiteSide, sq("c2"), PAWN);
    putPiece(&whiteSide, sq("e2"), PAWN);
    // Files c and e both border d, so taking e2 away may not simply undo what placing it did: the
    // set must follow the pawns that remain.
    removePiece(&whiteSide, sq("e2"));
    EXPECT_EQ(whiteSide.isolatedFiles & fileMask[3], 0u);  // c2 still neighbours file d
    EXPECT_TRUE(boardIsOk());
}

TEST_F(Placement, passedSquaresFollowStopMasks) {
    // A black pawn on d6 must still cross d5, which the e4 pawn attacks. One already on d5 is past
    // that, so the side files start one rank later than file e.
    const Bitboard stopped = squares({"e5", "e6", "e7", "e8", "d6", "d7", "d8", "f6", "f7", "f8"});
    putPiece(&whiteSide, sq("e4"), PAWN);
    EXPECT_EQ(blackSide.passedSquares, ~stopped);
    removePiece(&whiteSide, sq("e4"));
    EXPECT_EQ(blackSide.passedSquares, FULL_BOARD);

    putPiece(&whiteSide, sq("d2"), PAWN);
    putPiece(&whiteSide, sq("f2"), PAWN);
    const Bitboard before = blackSide.passedSquares;
    // The areas stopped by d2 and f2 overlap on e4-e8. Only the squares that f2 alone stopped may
    // come back: six on file f and five on file g.
    removePiece(&whiteSide, sq("f2"));
    const Bitboard gained = blackSide.passedSquares & ~before;
    EXPECT_EQ(gained, squares({"f3", "f4", "f5", "f6", "f7", "f8", "g4", "g5", "g6", "g7", "g8"}));
    EXPECT_EQ(blackSide.passedSquares & squares({"e4", "e5", "e6", "e7", "e8"}), 0u);
    EXPECT_TRUE(boardIsOk());
}

TEST_F(Placement, kingSquareAndDevelopment) {
    putPiece(&blackSide, sq("e8"), KING);
    EXPECT_EQ(blackSide.kingSquare, sq("e8"));
    EXPECT_EQ(removePiece(&blackSide, sq("e8")), KING);
    EXPECT_EQ(blackSide.kingSquare, NO_SQUARE);

    putPiece(&whiteSide, sq("g1"), KNIGHT);
    EXPECT_EQ(whiteSide.development, 3);
    removePiece(&whiteSide, sq("g1"));
    EXPECT_EQ(whiteSide.development, 0);
    // putPiece reads the square's move count: a knight that has moved adds its 3 units but no
    // development.
    moveCount[sq("g1")] = 1;
    putPiece(&whiteSide, sq("g1"), KNIGHT);
    EXPECT_EQ(whiteSide.development, 0);
    EXPECT_EQ(whiteSide.pieceUnits, 3);
}

// Edit mode places kings freely: taking one of two kings away must leave the side
// pointing at the other, or the board check (and the attack test that reads the
// king square) breaks.
TEST_F(Placement, removingOneOfTwoKingsKeepsTheOther) {
    putPiece(&blackSide, sq("h8"), KING);
    putPiece(&blackSide, sq("a1"), KING);
    // The king on a1 was placed last and is the one kingSquare names, so removing the other king
    // may not reset it to NO_SQUARE.
    removePiece(&blackSide, sq("h8"));
    EXPECT_EQ(blackSide.kingSquare, sq("a1"));
    EXPECT_TRUE(boardIsOk());
    removePiece(&blackSide, sq("a1"));
    EXPECT_EQ(blackSide.kingSquare, NO_SQUARE);
    EXPECT_TRUE(boardIsOk());
}

TEST_F(Placement, refusedPreconditionsChangeNothing) {
    putPiece(&whiteSide, sq("d4"), QUEEN);
    // A refused call must also leave the hash key alone, or the key would no longer match the
    // board.
    const std::uint64_t key = hashKey;
    EXPECT_EQ(removePiece(&blackSide, sq("a1")), NO_PIECE);  // empty square
    putPiece(&blackSide, sq("d4"), ROOK);                     // occupied square
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(board::board[sq("d4")], static_cast<std::uint32_t>(QUEEN));
    EXPECT_TRUE(boardIsOk());
}

TEST_F(Placement, recomputeMovedFlags) {
    board::readFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    recomputeMovedFlags();
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(moveCount[s], 0) << s;
    board::readFen("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1");
    recomputeMovedFlags();
    // The flag belongs to the square the knight stands on now; the empty g1 gets none.
    EXPECT_EQ(moveCount[sq("f3")], 1);
    EXPECT_EQ(moveCount[sq("g1")], 0);
    EXPECT_EQ(moveCount[sq("e1")], 0);
    EXPECT_EQ(whiteSide.development, 9);  // b1 knight and both bishops still at home
}

TEST_F(Placement, recomputeMovedFlagsMarksOnlyTheKingSquareKing) {
    // Two White kings: only the one kingSquare names (the last placed) counts as moved.
    putPiece(&whiteSide, sq("a5"), KING);
    putPiece(&whiteSide, sq("g3"), KING);
    putPiece(&blackSide, sq("e8"), KING);
    putPiece(&blackSide, sq("d8"), KING);
    recomputeMovedFlags();
    EXPECT_EQ(moveCount[sq("g3")], 1);
    EXPECT_EQ(moveCount[sq("a5")], 0);
    EXPECT_EQ(moveCount[sq("d8")], 1);
    EXPECT_EQ(moveCount[sq("e8")], 0);
}
