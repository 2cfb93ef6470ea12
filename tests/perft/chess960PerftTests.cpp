// Chess960 perft: castling from any king and rook files, counted with the Chess960
// switch on. The counts come from an independent generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "movegen/perft.h"

namespace {

// board::chess960 is a global and outlives each test, so the switch goes on before a test body and
// off after it; otherwise a later test in the same program would run under Chess960 rules. Both
// parameterized fixtures below inherit this.
class Chess960Test : public ::testing::Test {
protected:
    // Runs before the test body, so readFen and perft both work with the switch on.
    void SetUp() override { board::chess960 = true; }
    // googletest calls this after a failed ASSERT as well. It sets plain false and does not
    // restore an earlier value.
    void TearDown() override { board::chess960 = false; }
};

struct StartCase {
    // Goes to chess960StartFen, which takes 0 to 959, and into the test's name, so a number may
    // stand in the table only once. The rows run from 0 to 944 in steps of 16, which makes 60
    // cases.
    int number;  // the standard numbering of the start positions
    std::uint64_t nodes;  // depth 4
};

// Every sixteenth start position.
constexpr StartCase START_CASES[] = {
    {0, 201143},
    {16, 200337},
    {32, 198720},
    {48, 198454},
    {64, 198468},
    {80, 234097},
    {96, 203888},
    {112, 203096},
    {128, 203183},
    {144, 200154},
    {160, 200232},
    {176, 236063},
    {192, 203152},
    {208, 200786},
    {224, 200652},
    {240, 201307},
    {256, 203845},
    {272, 203962},
    {288, 199503},
    {304, 197159},
    {320, 197033},
    {336, 166992},
    {352, 166764},
    {368, 201176},
    {384, 202018},
    {400, 202125},
    {416, 204081},
    {432, 201074},
    {448, 201175},
    {464, 236970},
    {480, 201336},
    {496, 201659},
    {512, 203343},
    {528, 204028},
    {544, 204802},
    {560, 204795},
    {576, 199485},
    {592, 199804},
    {608, 199698},
    {624, 169471},
    {640, 169283},
    {656, 203817},
    {672, 197845},
    {688, 197708},
    {704, 234911},
    {720, 237948},
    {736, 238557},
    {752, 236795},
    {768, 167092},
    {784, 166973},
    {800, 197708},
    {816, 200493},
    {832, 200073},
    {848, 235740},
    {864, 163770},
    {880, 163633},
    {896, 194083},
    {912, 194215},
    {928, 197412},
    {944, 232847},
};

// WithParamInterface supplies only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that comes through Chess960Test.
class Chess960StartTest : public Chess960Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Chess960StartTest, countsLeafNodesAtDepth4) {
    char fen[board::FEN_TEXT_SIZE];
    // The buffer starts uninitialized and a refused number leaves it that way, hence ASSERT:
    // readFen must not run on it.
    ASSERT_TRUE(board::chess960StartFen(GetParam().number, fen));
    board::readFen(fen);
    // The FEN is printed on a mismatch because the test's name shows only the number.
    EXPECT_EQ(movegen::perft(4), GetParam().nodes) << fen;
}

// The row {16, 200337} becomes "Chess960Perft/Chess960StartTest.countsLeafNodesAtDepth4/start16".
INSTANTIATE_TEST_SUITE_P(Chess960Perft, Chess960StartTest, ::testing::ValuesIn(START_CASES),
                         [](const auto& p) { return "start" + std::to_string(p.param.number); });

TEST(Chess960StartFen, standardNumbering) {
    char fen[board::FEN_TEXT_SIZE];
    // In the standard numbering 518 % 4 = 2 puts the light-squared bishop on f, 129 % 4 = 1 the
    // dark-squared one on c, 32 % 6 = 2 the queen on the third free file, d, and the remaining 5
    // the knights on b and g. Rook, king and rook fill a, e and h, so the castling field reads
    // HAha.
    ASSERT_TRUE(board::chess960StartFen(518, fen));
    EXPECT_STREQ(fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
    ASSERT_TRUE(board::chess960StartFen(0, fen));
    EXPECT_STREQ(fen, "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1");
    ASSERT_TRUE(board::chess960StartFen(959, fen));
    EXPECT_STREQ(fen, "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1");
    // One below and one above the accepted range.
    EXPECT_FALSE(board::chess960StartFen(-1, fen));
    EXPECT_FALSE(board::chess960StartFen(960, fen));
    // Both refusals follow the call for 959, so its text must still stand here; a successful call
    // put in between would break the check.
    EXPECT_STREQ(fen, "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1");  // untouched
}

// The unnamed namespace keeps this type apart from the PerftCase in perftTests.cpp, even if both
// files are linked into one program.
struct PerftCase {
    const char* name;
    // The castling field names rook files: in innerRookByFileLetter, GBgb picks the rooks on g and
    // b although others stand further out on h and a.
    const char* fen;
    int depth;
    // kingAndRookCrossShort and its Black twin share the count 138584, because the position is the
    // same for both colours.
    std::uint64_t nodes;
};

// Castling where the squares meet: the king already on its goal, the rook already on
// its goal, king and rook crossing, the king standing still while the rook passes,
// castling out of and through check, a check the castling rook was screening, an
// inner rook named by its file, both goals attacked; then positions from play with
// castling rights on both sides.
constexpr PerftCase CASES[] = {
    {"kingOnGoalSquare", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", 4, 237166},
    {"rookOnGoalSquare", "2r1kr2/8/8/8/8/8/8/2R1KR2 w FCfc - 0 1", 4, 184478},
    {"kingAndRookCrossShort", "rkr5/8/8/8/8/8/8/RKR5 w CAca - 0 1", 4, 138584},
    {"kingAndRookCrossShortBlack", "rkr5/8/8/8/8/8/8/RKR5 b CAca - 0 1", 4, 138584},
    {"kingAndRookCrossLong", "4rk1r/8/8/8/8/8/8/4RK1R w HEhe - 0 1", 4, 193244},
    {"kingStaysRookPassesB1", "r1k4r/8/8/8/8/8/8/R1K4R w HAha - 0 1", 4, 313736},
    {"castlingOutOfCheck", "1r2k1r1/8/8/8/8/8/5q2/1R2K1R1 w GBgb - 0 1", 4, 42367},
    {"castlingThroughCheck", "1r2k1r1/8/8/1b6/8/8/8/1R2K1R1 w GBgb - 0 1", 4, 292596},
    {"castlingRookScreensCheck", "1r2k2r/8/8/8/8/8/8/rR1K3R w HBhb - 0 1", 4, 310772},
    {"innerRookByFileLetter", "rr2k1rr/8/8/8/8/8/8/RR2K1RR w GBgb - 0 1", 4, 1480754},
    {"goalSquaresAttacked", "1r2k1r1/4N3/8/8/8/8/8/1R2K1R1 b GBgb - 0 1", 4, 388317},
    {"random357", "nrbbkrqn/p1pp2p1/4pp2/Pp5p/8/5PNP/1PPPP1P1/NRBBKRQ1 b FBfb - 0 5", 4, 431582},
    {"random586", "qr1kbbrn/ppp1p1pp/2Q2p2/P2p4/1P6/2P5/2P1PPPP/1RNKBBRN b GBgb - 0 6", 4, 477774},
    {"random691", "brqk2rb/pp1pppp1/5nn1/2p4p/7P/2PNN1P1/PP1PPP2/BRQK2RB b GBgb - 1 5", 4, 716241},
    {"random554", "r1knbb1r/ppppppqp/n7/8/6pP/N3N2R/PPPPPPP1/R1K1BBQ1 b Aha - 1 5", 4, 768705},
    {"random271", "nrkq1rbb/p1pppppp/np6/7P/2P5/1P2PPP1/P2P4/NRKNQRBB w FBfb - 1 8", 4, 210343},
    {"random031", "nqnrkr1b/pp1p2p1/4b2p/2p1pP2/8/1NPP4/PP3PPP/1QNRKRBB w FDfd - 1 6", 4, 561843},
    {"random378", "1rkrbbnq/1pppppp1/1n5p/p7/6PP/5P2/PPPPP1B1/NRKRB1NQ b DBdb - 0 5", 4, 198517},
    {"random600", "r3bkrn/pn1ppp1p/2q3p1/1p2P3/Pp2P3/8/2PQ1PPP/RB1NBKRN w GAga - 1 8", 4, 1232618},
    {"random124", "nbqrnk1r/pp2p1pp/3p4/2pb1p2/2P5/1P5P/P1NPPPP1/1BQRNKBR w HDhd - 1 5", 4, 658732},
    {"random621", "r1qbkrbn/ppppppp1/2n4p/1P6/3B1P2/7P/P1PPP1P1/RNQBKR1N b FAfa - 0 5", 4, 540497},
    {"random001", "bq2nrkr/pppp1p2/1n3b2/4p1pp/B1P5/3Q4/PP1PPPPP/B1N1NRKR w HFhf - 1 6", 4, 740597},
    {"random156", "nbr1qkbr/p1n3pp/2N1p3/1p1p1p2/1P3P2/P5P1/B1PPP2P/2RNQKBR b HChc - 0 8", 4, 541495},
    {"random342", "1rbk1brn/1pppp2p/1n3pp1/p7/6P1/q4N1B/PPPPPP1P/1RBK1QRN w GBgb - 1 8", 4, 570289},
    {"random331", "nrqkbr1b/1ppppppp/8/p3n1N1/8/6R1/PPPPPP1P/NRQKB2B b Bfb - 3 5", 4, 555989},
    {"random872", "qbrkb1n1/ppp1prpp/6n1/3p2P1/5p2/P3P1NN/1PPP1P1P/QBRKBR2 w FCc - 0 7", 4, 480329},
    {"random032", "bb1n1rkr/pppp1p1p/8/3qpnp1/4P3/P1N1Q2P/1PPP1PP1/BB1N1RKR w HFhf - 1 7", 4, 1128069},
};

class Chess960PerftTest : public Chess960Test, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(Chess960PerftTest, countsLeafNodes) {
    // Replaces the global position, so the order in which the cases run does not matter.
    board::readFen(GetParam().fen);
    EXPECT_EQ(movegen::perft(GetParam().depth), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(Chess960Perft, Chess960PerftTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
