// SAN reading: text typed at the console matched against the legal moves, with the
// completed move or no move, and the position untouched either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/position.h"
#include "movegen/legalMoves.h"
#include "movegen/san.h"
#include "movegenFixture.h"

namespace {

using namespace board;
using movegenTest::setUpFen;
using movegenTest::sq;

// One text read in one position. The result is compared as text from coordinates(), so a promotion
// ends in a lower-case letter whatever case was typed: "a8=Q" expects "a7a8q".
struct SanCase {
    const char* name;
    const char* fen;
    const char* text;
    const char* expected;  // coordinate text of the move, "" for no move
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Knights on b1 and f3 both reach d2; rooks on a1 and a5 both reach a3.
constexpr const char* TWINS = "4k3/8/8/R7/8/5N2/8/RN2K3 w - - 0 1";
// The c3 knight is pinned by the b4 bishop, so only the g1 knight goes to e2.
constexpr const char* PINNED = "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1";
// A pawn on b2 and a bishop on e1 can both take on c3.
constexpr const char* PAWN_OR_BISHOP = "4k3/8/8/8/8/2n5/1P6/4BK2 w - - 0 1";
// Black pawns stand on both sides of e5, on d5 and f5, but the FEN names f6 as the target, so exf6
// is a move and exd6 is not.
constexpr const char* EN_PASSANT = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
// The a7 pawn can advance to a8 or take the b8 knight. That knight also shields the e8 king from a
// queen on a8, while a queen on b8 gives check.
constexpr const char* PROMOTION = "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
// f1 is attacked: the short castling is illegal, the long one is not.
constexpr const char* SHORT_THROUGH_CHECK = "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1";

// Text that fits several legal moves gives no move instead of a guess: Nd2 in TWINS needs a file
// or rank, and Raa3 stays ambiguous because both rooks are on the a-file. Letter case matters at
// the front, where bc3 is the b-pawn and Bc3 the bishop, but not behind the target square, where
// a8b promotes to a bishop. Check marks are not verified, so Nc3+ is read; a capture mark without
// a capture is refused. The last two rows differ only in trailing blanks, so blanks count towards
// the length limit.
constexpr SanCase SAN_CASES[] = {
    // plain moves, blanks and annotations
    {"pawnPush", START, "e4", "e2e4"},
    {"knight", START, "Nf3", "g1f3"},
    {"blanksAround", START, " \t Nf3 \n", "g1f3"},
    {"annotations", START, "e4!?", "e2e4"},
    {"checkMarkOnANonCheck", START, "Nc3+", "b1c3"},
    {"longAlgebraicPawn", START, "e2e4", "e2e4"},
    {"longAlgebraicPiece", START, "Ng1f3", "g1f3"},
    {"lowerCasePieceIsAFile", START, "nf3", ""},
    {"pawnLetterIsNotSan", START, "Pe4", ""},
    {"illegalPush", START, "e5", ""},
    {"blockedPiece", START, "Bc4", ""},
    {"captureMarkWithoutCapture", START, "Nxf3", ""},
    {"pawnCaptureOfNothing", START, "exd3", ""},
    // ambiguity
    {"twoKnights", TWINS, "Nd2", ""},
    {"knightByFile", TWINS, "Nbd2", "b1d2"},
    {"otherKnightByFile", TWINS, "Nfd2", "f3d2"},
    {"knightByRank", TWINS, "N1d2", "b1d2"},
    {"knightBySquare", TWINS, "Nf3d2", "f3d2"},
    {"twoRooks", TWINS, "Ra3", ""},
    {"sameFileDoesNotTellRooksApart", TWINS, "Raa3", ""},
    {"rookByRank", TWINS, "R5a3", "a5a3"},
    {"otherRookByRank", TWINS, "R1a3", "a1a3"},
    {"wrongDisambiguation", TWINS, "Ncd2", ""},
    {"pinnedKnightDoesNotCount", PINNED, "Ne2", "g1e2"},
    {"pinnedKnightNamed", PINNED, "Nce2", ""},
    // pawn capture or bishop capture
    {"pawnCapture", PAWN_OR_BISHOP, "bxc3", "b2c3"},
    {"bishopCapture", PAWN_OR_BISHOP, "Bxc3", "e1c3"},
    {"pawnCaptureWithoutMark", PAWN_OR_BISHOP, "bc3", "b2c3"},
    {"pieceCaptureWithoutMark", PAWN_OR_BISHOP, "Bc3", "e1c3"},
    {"longPawnCapture", PAWN_OR_BISHOP, "b2xc3", "b2c3"},
    {"captureWithoutMover", PAWN_OR_BISHOP, "xc3", ""},
    {"noPawnOnThatFile", PAWN_OR_BISHOP, "dxc3", ""},
    {"pawnCannotCaptureStraight", PAWN_OR_BISHOP, "c3", ""},
    // en passant
    {"enPassant", EN_PASSANT, "exf6", "e5f6"},
    {"enPassantWithoutMark", EN_PASSANT, "ef6", "e5f6"},
    {"enPassantOnlyOnTheTarget", EN_PASSANT, "exd6", ""},
    {"enPassantSaidSo", EN_PASSANT, "exf6 e.p.", "e5f6"},
    {"enPassantSaidSoWithCheckMark", EN_PASSANT, "exf6e.p.+", "e5f6"},
    {"onlyTheEnPassantMark", EN_PASSANT, "e.p.", ""},
    {"pushBesideThePawns", EN_PASSANT, "e6", "e5e6"},
    // promotion
    {"promotion", PROMOTION, "a8=Q", "a7a8q"},
    {"promotionWithoutEquals", PROMOTION, "a8Q", "a7a8q"},
    {"promotionLowerCase", PROMOTION, "a8=q", "a7a8q"},
    {"promotionBareLowerCase", PROMOTION, "a8q", "a7a8q"},
    {"underPromotionToBishop", PROMOTION, "a8b", "a7a8b"},
    {"capturePromotion", PROMOTION, "axb8=N", "a7b8n"},
    {"capturePromotionWithCheckMark", PROMOTION, "axb8=Q+", "a7b8q"},
    {"promotionMustBeNamed", PROMOTION, "a8", ""},
    {"promotionToKing", PROMOTION, "a8=K", ""},
    {"promotionToPawn", PROMOTION, "a8=P", ""},
    {"equalsWithoutPiece", PROMOTION, "a8=", ""},
    {"twoEquals", PROMOTION, "a8==Q", ""},
    {"pieceCannotPromote", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", "Rh8=Q", ""},
    {"promotionOffTheLastRank", START, "e4=Q", ""},
    // castling
    {"shortCastling", CASTLING, "O-O", "e1g1"},
    {"longCastling", CASTLING, "O-O-O", "e1c1"},
    {"shortCastlingZeros", CASTLING, "0-0", "e1g1"},
    {"longCastlingZeros", CASTLING, "0-0-0", "e1c1"},
    {"castlingLowerCase", CASTLING, "o-o", "e1g1"},
    {"castlingWithCheckMark", CASTLING, "O-O-O+", "e1c1"},
    {"blackShortCastling", CASTLING_BLACK, "O-O", "e8g8"},
    {"blackLongCastling", CASTLING_BLACK, "O-O-O", "e8c8"},
    {"castlingIsNotAKingMove", CASTLING, "Kg1", ""},
    {"kingStep", CASTLING, "Kf1", "e1f1"},
    {"castlingThroughCheck", SHORT_THROUGH_CHECK, "O-O", ""},
    {"otherWingStillFree", SHORT_THROUGH_CHECK, "O-O-O", "e1c1"},
    {"castlingNotAllowed", START, "O-O", ""},
    {"castlingTooLong", CASTLING, "O-O-O-O", ""},
    {"castlingWithoutDash", CASTLING, "OO", ""},
    {"castlingDoubleDash", CASTLING, "O--O", ""},
    // malformed
    {"empty", START, "", ""},
    {"blanksOnly", START, "   ", ""},
    {"annotationOnly", START, "+!", ""},
    {"pieceOnly", START, "N", ""},
    {"squareCut", START, "Nf", ""},
    {"twoMoves", START, "e4 e5", ""},
    {"repeated", START, "Nf3Nf3", ""},
    {"rankOffBoard", START, "e9", ""},
    {"fileOffBoard", START, "i4", ""},
    {"doubleCaptureMark", START, "Nxxf3", ""},
    {"highBytes", START, "\xff\x80\x01", ""},
    {"atTheLengthLimit", START, "Nf3                             ", "g1f3"},
    {"overTheLengthLimit", START, "Nf3                              ", ""},
};

// Rows count down from the eighth rank, hence '8' minus the row: g1 has file 6 and row 7, which
// gives 'g' and '1'. The form matches the expected column of SAN_CASES.
std::string coordinates(Move m) {
    // Handled first, because the empty word would otherwise be printed as a pair of squares.
    if (m == NO_MOVE) return "";
    std::string text;
    for (const Square s : {moveFrom(m), moveTo(m)}) {
        text += static_cast<char>('a' + fileOf(s));
        text += static_cast<char>('8' - rowOf(s));
    }
    // Indexed by piece code: 2 to 5 are knight, bishop, rook and queen, and the zero entries are
    // codes without a promotion letter.
    constexpr char PROMOTION_LETTER[7] = {0, 0, 'n', 'b', 'r', 'q', 0};
    if (movePromotion(m) != NO_PIECE) text += PROMOTION_LETTER[movePromotion(m) & 7];
    return text;
}

class SanTest : public ::testing::TestWithParam<SanCase> {};

// Saves the global position, reads the text, then checks the move and that the position is back as
// it was. The second half matters because reading tries moves on the shared board, so a move not
// fully taken back would spoil whatever is played next.
TEST_P(SanTest, readsTheLegalMove) {
    const SanCase& c = GetParam();
    setUpFen(c.fen);
    std::uint32_t placement[64];
    int counts[64];
    // Written board::board because, after the using directive, the bare name could mean the
    // namespace as well as the array.
    std::copy(std::begin(board::board), std::end(board::board), placement);
    std::copy(std::begin(moveCount), std::end(moveCount), counts);
    const std::uint64_t key = hashKey;
    const int plyBefore = ply;
    const Square target = epSquare[ply];
    const SideState* mover = sideToMove;

    const Move m = movegen::parseSan(c.text);
    EXPECT_EQ(coordinates(m), c.expected) << '"' << c.text << '"';
    if (m != NO_MOVE) {
        // Completed as the legal look-up completes it: piece, capture, move type.
        Move looked = makeMoveWord(moveFrom(m), moveTo(m), 0, 0, movePromotion(m), 0);
        // Must succeed before the comparison, since a failed look-up leaves the word uncompleted.
        // It also runs ahead of the checks below, so for a move that was found they cover
        // findLegalMove as well as parseSan.
        ASSERT_EQ(movegen::findLegalMove(looked), 1);
        EXPECT_EQ(m, looked);
    }

    EXPECT_TRUE(std::equal(std::begin(placement), std::end(placement), board::board));
    // Trying a move leaves its destination's count behind; only occupied squares' counts mean anything.
    for (Square s = 0; s < 64; ++s) {
        if (placement[s] != 0) {
            EXPECT_EQ(moveCount[s], counts[s]) << s;
        }
    }
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(ply, plyBefore);
    // The en passant target is stored per ply, so this compares the same entry only while ply is
    // unchanged, as the line before checks.
    EXPECT_EQ(epSquare[ply], target);
    EXPECT_EQ(sideToMove, mover);
}

INSTANTIATE_TEST_SUITE_P(San, SanTest, ::testing::ValuesIn(SAN_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The table test sees the move type only by comparison with findLegalMove, so an error shared by
// both would pass there. Here the type is held against the constants themselves.
TEST(SanMoveTypes, castlingAndEnPassantComeBackComplete) {
    setUpFen(CASTLING);
    EXPECT_EQ(moveType(movegen::parseSan("O-O")), MOVE_CASTLE_SHORT);
    EXPECT_EQ(moveType(movegen::parseSan("O-O-O")), MOVE_CASTLE_LONG);
    setUpFen(EN_PASSANT);
    const Move ep = movegen::parseSan("exf6");
    EXPECT_EQ(moveType(ep), MOVE_EN_PASSANT);
    EXPECT_EQ(movePiece(ep), PAWN);
    EXPECT_EQ(moveTo(ep), sq("f6"));
}

// Writing: the shortest text that names the move, with its check or mate mark; read
// back, it is the same move, and writing leaves the position as it was.
struct WriteCase {
    const char* name;
    const char* fen;
    const char* move;     // as parseSan reads it
    const char* written;  // as moveToSan writes it
};

// The written text can differ from the one read: e2e4 comes back as e4, and axb8=Q gains its +
// because the queen on b8 sees the e8 king across the empty c8 and d8. The knight needs its file
// because f3 also reaches d2, and the rook needs its rank because both stand on the a-file. Ra8 is
// mate in the last row, where the black king is shut in by its own pawns on f7, g7 and h7.
constexpr WriteCase WRITE_CASES[] = {
    {"pawnPush", START, "e2e4", "e4"},
    {"knight", START, "Nf3", "Nf3"},
    {"knightsTellApartByFile", TWINS, "Nbd2", "Nbd2"},
    {"rooksOnOneFileByRank", TWINS, "R1a3", "R1a3"},
    {"pawnCapture", PAWN_OR_BISHOP, "bxc3", "bxc3"},
    {"pieceCapture", PAWN_OR_BISHOP, "Bxc3", "Bxc3"},
    {"enPassant", EN_PASSANT, "exf6", "exf6"},
    {"promotionWithCheck", PROMOTION, "axb8=Q", "axb8=Q+"},
    {"underPromotion", PROMOTION, "a8=N", "a8=N"},
    {"castlingShort", CASTLING, "O-O", "O-O"},
    {"castlingLong", CASTLING_BLACK, "O-O-O", "O-O-O"},
    {"check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Ra8", "Ra8+"},
    {"mate", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "Ra8", "Ra8#"},
};

class SanWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SanWriteTest, writesTheShortestTextThatReadsBack) {
    const WriteCase& c = GetParam();
    setUpFen(c.fen);
    const Move m = movegen::parseSan(c.move);
    // Stops the test here, so that moveToSan is not handed an empty move.
    ASSERT_NE(m, NO_MOVE);
    const std::uint64_t key = hashKey;
    const int plyBefore = ply;
    char text[movegen::SAN_TEXT_SIZE];
    movegen::moveToSan(m, text);
    EXPECT_STREQ(text, c.written);
    // Compares whole move words, so piece, capture and type must survive the round trip too. The
    // key and ply checks follow it and so cover both readings as well as the writing.
    EXPECT_EQ(movegen::parseSan(text), m);
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(ply, plyBefore);
}

INSTANTIATE_TEST_SUITE_P(San, SanWriteTest, ::testing::ValuesIn(WRITE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A null pointer must be answered with no move instead of being read, and so must a text far
// beyond the length limit probed in SAN_CASES.
TEST(SanInput, missingAndEndlessTextIsNoMove) {
    setUpFen(START);
    EXPECT_EQ(movegen::parseSan(nullptr), NO_MOVE);
    const std::string endless(100000, 'e');
    EXPECT_EQ(movegen::parseSan(endless.c_str()), NO_MOVE);
}

}  // namespace
