// The referee's own board must be right before it may judge a game: move counts of
// positions rich in castling, en passant and promotions, start positions read from FEN,
// and the verdicts that end a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "refereeBoard.h"

namespace {

using matchTest::RefBoard;
using matchTest::Verdict;

// The count is of move sequences exactly depth plies long, so one missing or surplus move anywhere
// in the tree changes it.
struct RefPerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

// From the start position the counts run 20, 400, 8902, 197281. In pinnedEnPassant, f4xe3 after
// e2e4 takes two pawns off the fourth rank at once and opens the line from the rook on b4 to the
// king on h4; a pin test that looks at one piece at a time would let it through.
constexpr RefPerftCase REF_PERFT_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"pinnedEnPassant", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
};

void PrintTo(const RefPerftCase& c, std::ostream* out) { *out << c.name; }

class RefereePerftTest : public ::testing::TestWithParam<RefPerftCase> {};

TEST_P(RefereePerftTest, countsLeafNodes) {
    RefBoard b;
    ASSERT_TRUE(matchTest::readFen(GetParam().fen, b));
    EXPECT_EQ(matchTest::perft(b, GetParam().depth), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(RefereeBoard, RefereePerftTest, ::testing::ValuesIn(REF_PERFT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Chess960: castling from any king and rook files, counted by an independent generator.
constexpr RefPerftCase CHESS960_PERFT_CASES[] = {
    {"kingOnGoal", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", 3, 10954},
    {"kingAndRookCross", "rkr5/8/8/8/8/8/8/RKR5 w CAca - 0 1", 3, 6855},
    {"rookScreensCheck", "1r2k2r/8/8/8/8/8/8/rR1K3R w HBhb - 0 1", 3, 10134},
    {"throughCheck", "1r2k1r1/8/8/1b6/8/8/8/1R2K1R1 w GBgb - 0 1", 3, 10991},
    {"fromPlay", "r3bkrn/pn1ppp1p/2q3p1/1p2P3/Pp2P3/8/2PQ1PPP/RB1NBKRN w KQkq - 1 8", 3, 37412},
};

// A fixture of its own is needed because the test body differs: it reads the FEN in Chess960 mode,
// while the case type and its printer are shared.
class RefereeChess960PerftTest : public ::testing::TestWithParam<RefPerftCase> {};

TEST_P(RefereeChess960PerftTest, countsLeafNodes) {
    RefBoard b;
    // In this mode the rights may name rook files, as in HBhb, or use the usual KQkq, as the
    // fromPlay case does.
    ASSERT_TRUE(matchTest::readFen(GetParam().fen, b, true));
    EXPECT_EQ(matchTest::perft(b, GetParam().depth), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(RefereeBoard, RefereeChess960PerftTest, ::testing::ValuesIn(CHESS960_PERFT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Chess960 castling is the king onto its rook, or O-O / O-O-O; the FEN names the rooks.
TEST(RefereeChess960, castlingTextsAndFen) {
    RefBoard b;
    // KQkq is resolved to the rooks actually standing on the h and b files, which is why the FEN
    // written back says HBhb.
    ASSERT_TRUE(matchTest::readFen("1r4kr/8/8/8/8/8/8/1R4KR w KQkq - 0 1", b, true));
    EXPECT_EQ(matchTest::toFen(b), "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1");
    matchTest::RefMove shortCastle, longCastle, other;
    // The king already stands on its goal g1, so only the rook moves, to f1. Naming the rook's
    // square keeps such a castling distinct from a king move; g1g1 is not accepted for it below.
    ASSERT_TRUE(matchTest::findMove(b, "g1h1", shortCastle));
    ASSERT_TRUE(matchTest::findMove(b, "O-O-O", longCastle));
    EXPECT_TRUE(matchTest::findMove(b, "O-O", other));
    EXPECT_FALSE(matchTest::findMove(b, "g1g1", other));
    EXPECT_EQ(matchTest::san(b, longCastle), "O-O-O");
    // Castling on one wing uses up both of White's rights and leaves hb. The half-move clock goes
    // to 1, while the move number waits for Black's reply.
    EXPECT_EQ(matchTest::toFen(matchTest::afterMove(b, shortCastle)), "1r4kr/8/8/8/8/8/8/1R3RK1 b hb - 1 1");
    EXPECT_EQ(matchTest::toFen(matchTest::afterMove(b, longCastle)), "1r4kr/8/8/8/8/8/8/2KR3R b hb - 1 1");
    // Without Chess960 the same text is standard chess: no castling at all here.
    ASSERT_TRUE(matchTest::readFen("1r4kr/8/8/8/8/8/8/1R4KR w KQkq - 0 1", b));
    // The same board object is read again, so this also checks that nothing of the Chess960 mode
    // survives a plain readFen.
    EXPECT_FALSE(matchTest::findMove(b, "O-O", other));
    EXPECT_FALSE(matchTest::findMove(b, "g1h1", other));
}

// Start positions come as FEN with castling rights per wing and an en passant square.
struct FenMoveCase {
    const char* name;
    const char* fen;
    const char* move;
    bool legal;
};

// This and the next position share placement and rights and differ only in the side to move, so
// each colour is tested with one wing open and the other closed.
constexpr const char* WHITE_KING_SIDE_ONLY = "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1";
constexpr const char* BLACK_QUEEN_SIDE_ONLY = "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1";
// White's pawn on e5 has black pawns on both sides, d5 and f5, but only the f-pawn has just
// advanced.
constexpr const char* EN_PASSANT_ON_F6 = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

constexpr FenMoveCase FEN_MOVE_CASES[] = {
    {"whiteKingSide", WHITE_KING_SIDE_ONLY, "e1g1", true},
    {"whiteQueenSideGone", WHITE_KING_SIDE_ONLY, "e1c1", false},
    {"blackQueenSide", BLACK_QUEEN_SIDE_ONLY, "e8c8", true},
    {"blackKingSideGone", BLACK_QUEEN_SIDE_ONLY, "e8g8", false},
    {"enPassantOnTheGivenFile", EN_PASSANT_ON_F6, "e5f6", true},
    {"noEnPassantOnTheOtherFile", EN_PASSANT_ON_F6, "e5d6", false},
};

void PrintTo(const FenMoveCase& c, std::ostream* out) { *out << c.name; }

class RefereeFenTest : public ::testing::TestWithParam<FenMoveCase> {};

TEST_P(RefereeFenTest, readsRightsPerWingAndEnPassant) {
    RefBoard b;
    ASSERT_TRUE(matchTest::readFen(GetParam().fen, b));
    // The text must come back character for character, including rights, en passant square and
    // both counters, so the cases have to be written in the form toFen uses.
    EXPECT_EQ(matchTest::toFen(b), GetParam().fen);
    matchTest::RefMove m;
    EXPECT_EQ(matchTest::findMove(b, GetParam().move, m), GetParam().legal);
}

INSTANTIATE_TEST_SUITE_P(RefereeBoard, RefereeFenTest, ::testing::ValuesIn(FEN_MOVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A game from fen through the coordinate moves; the verdict is taken after the last one.
struct VerdictCase {
    const char* name;
    const char* fen;
    // Coordinate moves separated by spaces; an empty string judges the FEN position itself.
    const char* moves;
    Verdict verdict;
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* ROOKS = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// The black pawn on d4 can capture on e3 once White has played e2e4.
constexpr const char* EN_PASSANT = "4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1";

// Mate comes before the fifty-move rule, even with the clock at 100. Move 151 with White to play
// means 150 * 2 = 300 plies, the limit used below. Bishops on e3 and f6 share a colour and cannot
// mate; on e3 and g6 they do not, and play goes on. In rightsLostDiffer the starting placement
// stands at plies 0, 4 and 8, but ply 0 still has its rights, so only two count; ply 12 brings the
// third. Likewise the en passant line counts plies 5, 9 and 13, not ply 1.
const VerdictCase VERDICT_CASES[] = {
    {"whiteMated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "", Verdict::BLACK_MATES},
    {"blackMated", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "", Verdict::WHITE_MATES},
    {"mateOnTheHundredthPly", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 90", "", Verdict::WHITE_MATES},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", Verdict::STALEMATE},
    {"fiftyMoves", "8/8/4k3/8/8/3K4/8/R7 w - - 100 80", "", Verdict::FIFTY_MOVES},
    {"fortyNineAndAHalfMoves", "8/8/4k3/8/8/3K4/8/R7 w - - 99 80", "", Verdict::NONE},
    {"loneBishop", "8/8/4k3/8/8/3KB3/8/8 w - - 0 1", "", Verdict::INSUFFICIENT},
    {"bishopsOnOneColour", "8/8/4kb2/8/8/3KB3/8/8 w - - 0 1", "", Verdict::INSUFFICIENT},
    {"bishopsOnBothColours", "8/8/4k1b1/8/8/3KB3/8/8 w - - 0 1", "", Verdict::NONE},
    {"twoKnights", "8/8/4k3/8/8/3KNN2/8/8 w - - 0 1", "", Verdict::NONE},
    {"plyLimit", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 151", "", Verdict::PLY_LIMIT},
    {"thirdOccurrence", START, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", Verdict::REPETITION},
    {"secondOccurrence", START, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", Verdict::NONE},
    // The first placement still had its castling rights, so it is another position.
    {"rightsLostDiffer", ROOKS, "e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8", Verdict::NONE},
    {"rightsLostRepeat", ROOKS, "e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8 e1e2 e8e7 e2e1 e7e8", Verdict::REPETITION},
    // Right after e2e4 Black could take en passant: a position of its own.
    {"enPassantDiffers", EN_PASSANT, "e2e4 e8e7 e1e2 e7e8 e2e1 e8e7 e1e2 e7e8 e2e1", Verdict::NONE},
    {"enPassantRepeat", EN_PASSANT, "e2e4 e8e7 e1e2 e7e8 e2e1 e8e7 e1e2 e7e8 e2e1 e8e7 e1e2 e7e8 e2e1",
     Verdict::REPETITION},
};

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class RefereeVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(RefereeVerdictTest, judgesTheLastPosition) {
    // The whole history is kept from the FEN position on, since repetition can only be judged by
    // comparing the last board with the earlier ones.
    std::vector<RefBoard> positions(1);
    ASSERT_TRUE(matchTest::readFen(GetParam().fen, positions[0]));
    std::istringstream moves(GetParam().moves);
    for (std::string text; moves >> text;) {
        matchTest::RefMove m;
        // An illegal or mistyped move stops the test here, because every later position would be
        // built on it.
        ASSERT_TRUE(matchTest::findMove(positions.back(), text, m)) << text;
        positions.push_back(matchTest::afterMove(positions.back(), m));
    }
    // Only the final position is judged, so a verdict that would have ended the game earlier in
    // the line goes unnoticed.
    EXPECT_EQ(matchTest::verdictOf(positions, 300), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(RefereeBoard, RefereeVerdictTest, ::testing::ValuesIn(VERDICT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
