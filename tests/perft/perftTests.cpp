/*
 * Tests the move generator by counting: a FEN is read into the global board, perft counts the
 * leaves at a fixed depth, and the result must equal a known number. One parameterized test body
 * serves a table of quick cases and a table of deeper ones, instantiated under separate prefixes.
 * Two further tests look at perftDivide, which splits the same total by root move and reports each
 * share through a callback. The position is shared global state, so it has to be loaded before any
 * count, and the divide tests count several times after one load, which works only if each count
 * leaves the position as it found it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/fen.h"
#include "movegen/perft.h"

namespace {

// One table row is one test: to add a case, add a row. The count must come from a source other
// than this generator, or the test would only confirm what the generator already does.
struct PerftCase {
    // Becomes the last part of the googletest name, so it may hold only letters, digits and
    // underscores and must be unique within its table. The two tables have different prefixes and
    // may share a name.
    const char* name;
    const char* fen;
    // Counted in single moves of one side: depth 2 from the initial position is one White move and
    // one Black reply, 20 * 20 = 400 leaves.
    int depth;
    // Zero is a valid expectation: the "checkmated" and "stalemated" rows have no legal root move,
    // so no line reaches the full depth and nothing is counted.
    std::uint64_t nodes;
};

// Unlike the helper of the same name in movegenFixture.h, this one leaves the history tables and
// side pointers alone. A leaf count does not depend on the order in which moves are tried.
void setUpFen(const char* fen) {
    board::readFen(fen);
}

// 16 pawn moves and 4 knight moves give the 20 leaves expected at depth 1.
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Both sides still have both castling rights and no piece stands between White's king and rooks,
// so White's 48 moves at depth 1 include castling on either wing.
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Made for en passant along a rank. After c7c5, b5xc6 would take both pawns off the fifth rank and
// open the line from the h5 rook to the king on a5, so it is illegal. The same holds on the fourth
// rank for the f4 pawn, which stands between the b4 rook and the king on h4.
constexpr const char* POS3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White starts in check from the b6 bishop along the open diagonal to g1, so only moves that
// answer the check count at the root. The castling rights are Black's alone, and Black's pawn on
// b2 can promote on b1 or by capturing on a1.
constexpr const char* POS4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// White's d7 pawn is blocked by the queen on d8 and promotes only by capturing on c8, which counts
// as four moves. White may still castle king side: the knight on f2 attacks d1 and h1, but neither
// f1 nor g1.
constexpr const char* POS5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";

// Shallow counts that run in seconds even in a sanitizer build.
constexpr PerftCase FAST_CASES[] = {
    {"startDepth1", START, 1, 20},
    {"startDepth2", START, 2, 400},
    {"startDepth3", START, 3, 8902},
    {"startDepth4", START, 4, 197281},
    {"kiwipeteDepth1", KIWIPETE, 1, 48},
    {"kiwipeteDepth2", KIWIPETE, 2, 2039},
    {"kiwipeteDepth3", KIWIPETE, 3, 97862},
    {"pos3Depth4", POS3, 4, 43238},
    {"pos4Depth3", POS4, 3, 9467},
    {"pos5Depth3", POS5, 3, 62379},
    {"checkmated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, 0},
    {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, 0},
    {"enPassantDiscoversCheck", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 4, 10138},
    {"underPromotions", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3, 9483},
    // The last ply is counted without making its moves: pins, en passant and check
    // have to come out as making them would.
    {"pinnedPawnTakesItsPinner", "6b1/5P2/4K3/8/8/8/8/7k w - - 0 1", 1, 11},
    {"pinnedPawnCannotAdvance", "4k3/8/8/1b6/8/3P4/4K3/8 w - - 0 1", 1, 7},
    {"enPassantEmptiesTheRank", "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1", 1, 6},
    {"checkAlongTheBackRank", "4k3/4r3/8/8/8/8/4R3/r3K2R w K - 0 1", 3, 1051},
};

// Needs no SetUp of its own, since the test body loads the position. The fixture is instantiated
// twice, once for each table.
class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, countsLeafNodes) {
    // Overwrites whatever position the previous case left behind, so the cases can run in any
    // order or alone.
    setUpFen(GetParam().fen);
    // Only the total is compared, so a failure does not say which move is wrong. Calling
    // perftDivide on the same position gives the count below each root move, which narrows the
    // search.
    EXPECT_EQ(movegen::perft(GetParam().depth), GetParam().nodes);
}

// Some depth 1 rows can be checked by hand. In pinnedPawnTakesItsPinner the king has 7 moves and
// the f7 pawn 4 promotions by capture on g8, giving 11; allowing the pinned pawn to advance to f8
// would give 15. In enPassantEmptiesTheRank the king has 5 moves and the pawn 1 advance, giving 6;
// a seventh would be e4xd3, which opens the fourth rank from the queen on h4 to the king on a4.
INSTANTIATE_TEST_SUITE_P(FastPerft, PerftTest, ::testing::ValuesIn(FAST_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Deeper counts over varied positions, each also with colours and board mirrored:
// castling on either wing and through attacked squares, en passant including the
// discovered-check cases, promotions and under-promotions, checks and pins, both
// colours to move. Counts from an independent generator. Run in the Release build only.
constexpr PerftCase SLOW_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"startMirrored", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 5, 4865609},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"kiwipeteMirrored", "r3k2r/pppbbppp/2n2q1P/1P2p3/3pn3/BN2PNP1/P1PPQPB1/R3K2R b KQkq - 0 1", 4, 4085603},
    {"pos3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083},
    {"pos3Mirrored", "8/4p1p1/8/1r3P1K/kp5R/3P4/2P5/8 b - - 0 1", 6, 11030083},
    {"pos4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292},
    {"pos4Mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 5, 15833292},
    {"pos5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"pos5Mirrored", "rnbqk2r/ppp1nNpp/8/2b5/8/2P5/PP1pBPPP/RNBQ1K1R b kq - 1 8", 4, 2103487},
    {"pos6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
    {"pos6Mirrored", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10", 4, 3894594},
    {"position07", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 6, 764643},
    {"position07Mirrored", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", 6, 764643},
    {"position08", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 846648},
    {"position08Mirrored", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", 6, 846648},
    {"position09", "4k2r/8/8/8/8/8/8/4K3 w k - 0 1", 7, 5353768},
    {"position09Mirrored", "4k3/8/8/8/8/8/8/4K2R b K - 0 1", 7, 5353768},
    {"position10", "r3k3/8/8/8/8/8/8/4K3 w q - 0 1", 7, 5938701},
    {"position10Mirrored", "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1", 7, 5938701},
    {"position11", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 6, 2788982},
    {"position11Mirrored", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", 6, 2788982},
    {"position12", "r3k2r/8/8/8/8/8/8/4K3 w kq - 0 1", 6, 3517770},
    {"position12Mirrored", "4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1", 6, 3517770},
    {"position13", "8/8/8/8/8/8/6k1/4K2R w K - 0 1", 7, 3329588},
    {"position13Mirrored", "4k2r/6K1/8/8/8/8/8/8 b k - 0 1", 7, 3329588},
    {"position14", "8/8/8/8/8/8/1k6/R3K3 w Q - 0 1", 7, 7573823},
    {"position14Mirrored", "r3k3/1K6/8/8/8/8/8/8 b q - 0 1", 7, 7573823},
    {"position15", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 5, 7594526},
    {"position15Mirrored", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 5, 7594526},
    {"position16", "r3k2r/8/8/8/8/8/8/1R2K2R w Kkq - 0 1", 4, 328965},
    {"position16Mirrored", "1r2k2r/8/8/8/8/8/8/R3K2R b KQk - 0 1", 4, 328965},
    {"position17", "r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 0 1", 5, 7878456},
    {"position17Mirrored", "r3k1r1/8/8/8/8/8/8/R3K2R b KQq - 0 1", 5, 7878456},
    {"position18", "1r2k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1", 4, 334705},
    {"position18Mirrored", "r3k2r/8/8/8/8/8/8/1R2K2R b Kkq - 0 1", 4, 334705},
    {"position19", "r3k1r1/8/8/8/8/8/8/R3K2R w KQq - 0 1", 5, 7848606},
    {"position19Mirrored", "r3k2r/8/8/8/8/8/8/R3K1R1 b Qkq - 0 1", 5, 7848606},
    {"position20", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 5, 6326061},
    {"position20Mirrored", "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1", 5, 6326061},
    {"position21", "8/1n4N1/2k5/8/8/5K2/1N4n1/8 w - - 0 1", 5, 570726},
    {"position21Mirrored", "8/1n4N1/5k2/8/8/2K5/1N4n1/8 b - - 0 1", 5, 570726},
    {"position22", "8/1k6/8/5N2/8/4n3/8/2K5 w - - 0 1", 6, 2594412},
    {"position22Mirrored", "2k5/8/4N3/8/5n2/8/1K6/8 b - - 0 1", 6, 2594412},
    {"position23", "B6b/8/8/8/2K5/4k3/8/b6B w - - 0 1", 5, 1320507},
    {"position23Mirrored", "B6b/8/4K3/2k5/8/8/8/b6B b - - 0 1", 5, 1320507},
    {"position24", "8/8/1B6/7b/7k/8/2B1b3/7K w - - 0 1", 5, 1713368},
    {"position24Mirrored", "7k/2b1B3/8/7K/7B/1b6/8/8 b - - 0 1", 5, 1713368},
    {"position25", "7k/RR6/8/8/8/8/rr6/7K w - - 0 1", 5, 2161211},
    {"position25Mirrored", "7k/RR6/8/8/8/8/rr6/7K b - - 0 1", 5, 2161211},
    {"position26", "6kq/8/8/8/8/8/8/7K w - - 0 1", 7, 1750864},
    {"position26Mirrored", "7k/8/8/8/8/8/8/6KQ b - - 0 1", 7, 1750864},
    {"position27", "K7/8/8/3Q4/4q3/8/8/7k w - - 0 1", 6, 3370175},
    {"position27Mirrored", "7K/8/8/4Q3/3q4/8/8/k7 b - - 0 1", 6, 3370175},
    {"position28", "7k/3p4/8/8/3P4/8/8/K7 w - - 0 1", 7, 220314},
    {"position28Mirrored", "k7/8/8/3p4/8/8/3P4/7K b - - 0 1", 7, 220314},
    {"position29", "8/3k4/3p4/8/3P4/3K4/8/8 w - - 0 1", 7, 1144376},
    {"position29Mirrored", "8/8/3k4/3p4/8/3P4/3K4/8 b - - 0 1", 7, 1144376},
    {"position30", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - - 0 1", 5, 3605103},
    {"position30Mirrored", "5n1n/4kPPP/8/8/8/8/pppK4/N1N5 b - - 0 1", 5, 3605103},
    {"position31", "8/PPPk4/8/8/8/8/4Kppp/8 w - - 0 1", 5, 1533145},
    {"position31Mirrored", "8/4kPPP/8/8/8/8/pppK4/8 b - - 0 1", 5, 1533145},
    {"position32", "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888},
    {"position32Mirrored", "8/8/8/8/k1p4R/8/3P4/3K4 w - - 0 1", 6, 1134888},
    {"position33", "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133},
    {"position33Mirrored", "8/b2p2k1/8/2P5/8/4K3/8/8 b - - 0 1", 6, 1015133},
    {"position34", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467},
    {"position34Mirrored", "8/5k2/8/2Pp4/2B5/1K6/8/8 w - d6 0 1", 6, 1440467},
    {"position35", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072},
    {"position35Mirrored", "4k2r/8/8/8/8/8/8/5K2 b k - 0 1", 6, 661072},
    {"position36", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711},
    {"position36Mirrored", "r3k3/8/8/8/8/8/8/3K4 b q - 0 1", 6, 803711},
    {"position37", "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
    {"position37Mirrored", "r3k2r/7b/8/8/8/8/1B4BQ/R3K2R b KQkq - 0 1", 4, 1274206},
    {"position38", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476},
    {"position38Mirrored", "r3k2r/8/5Q2/8/8/3q4/8/R3K2R w KQkq - 0 1", 4, 1720476},
    {"position39", "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001},
    {"position39Mirrored", "3K4/8/8/8/8/8/4p3/2k2R2 b - - 0 1", 6, 3821001},
    {"position40", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 6, 6334638},
    {"position40Mirrored", "5K2/8/1Q6/2N5/8/1p2k3/8/8 w - - 0 1", 6, 6334638},
    {"position41", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 7, 3742283},
    {"position41Mirrored", "8/k7/8/8/8/8/1p6/4K3 b - - 0 1", 7, 3742283},
    {"position42", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", 7, 1555980},
    {"position42Mirrored", "8/8/8/8/8/k7/p1K5/8 b - - 0 1", 7, 1555980},
    {"position43", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", 7, 15453},
    {"position43Mirrored", "8/8/8/8/8/p7/8/k1K5 b - - 0 1", 7, 15453},
    {"position44", "8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584},
    {"position44Mirrored", "8/8/8/8/1k6/8/K1p5/8 b - - 0 1", 7, 567584},
    {"position45", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 6, 3114998},
    {"position45Mirrored", "8/5k2/8/5N2/5Q2/2K5/8/8 w - - 0 1", 6, 3114998},
    {"position46", "rnbqkb1r/ppppp1pp/7n/4Pp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 4, 351806},
    {"position46Mirrored", "rnbqkbnr/pppp1ppp/8/8/4pP2/7N/PPPPP1PP/RNBQKB1R b KQkq f3 0 3", 4, 351806},
    {"position47", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3", 4, 1008043},
    {"position47Mirrored", "rnbqk2r/pppp1ppp/5n2/2b1p3/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq - 3 3", 4, 1008043},
    {"position48", "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", 4, 369157},
    {"position48Mirrored", "rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 4, 369157},
    {"position49", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5", 4, 1492118},
    {"position49Mirrored", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 6 5", 4, 1492118},
    {"position50", "rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 4, 1091713},
    {"position50Mirrored", "rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 4 4", 4, 1091713},
    {"position51", "2kr3r/p1ppqpb1/bn2Qnp1/3PN3/1p2P3/2N5/PPPBBPPP/R3K2R b KQ - 3 2", 4, 5144430},
    {"position51Mirrored", "r3k2r/pppbbppp/2n5/1P2p3/3pn3/BN2qNP1/P1PPQPB1/2KR3R w kq - 3 2", 4, 5144430},
    {"position52", "8/3K4/2p5/p2b4/P4k2/1P6/8/8 w - - 0 1", 6, 1678151},
    {"position52Mirrored", "8/8/1p6/p4K2/P2B4/2P5/3k4/8 b - - 0 1", 6, 1678151},
    {"position53", "1k6/1b6/8/8/7R/8/8/4K2R b K - 0 1", 5, 1063513},
    {"position53Mirrored", "4k2r/8/8/7r/8/8/1B6/1K6 w k - 0 1", 5, 1063513},
    {"position54", "3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1", 6, 2828222},
    {"position54Mirrored", "r3k2r/8/8/8/8/8/8/3K4 b kq - 0 1", 6, 2828222},
    {"position55", "rnbqkbnr/p1pppppp/8/1p6/P7/8/1PPPPPPP/RNBQKBNR w KQkq b6 0 2", 5, 7206468},
    {"position55Mirrored", "rnbqkbnr/1ppppppp/8/p7/1P6/8/P1PPPPPP/RNBQKBNR b KQkq b3 0 2", 5, 7206468},
    {"position56", "8/8/8/2k5/2pP4/8/B7/4K3 b - d3 0 3", 7, 3039234},
    {"position56Mirrored", "4k3/b7/8/2Pp4/2K5/8/8/8 w - d6 0 3", 7, 3039234},
    {"position57", "r1bqkbnr/pppppppp/n7/8/8/P7/1PPPPPPP/RNBQKBNR b KQkq - 2 2", 5, 4523356},
    {"position57Mirrored", "rnbqkbnr/1ppppppp/p7/8/8/N7/PPPPPPPP/R1BQKBNR w KQkq - 2 2", 5, 4523356},
    {"position58", "r3k2r/p1pp1pb1/bn2Qnp1/2qPN3/1p2P3/2N5/PPPBBPPP/R3K2R b KQkq - 3 2", 4, 563603},
    {"position58Mirrored", "r3k2r/pppbbppp/2n5/1P2p3/2Qpn3/BN2qNP1/P1PP1PB1/R3K2R w KQkq - 3 2", 4, 563603},
    {"position59", "2r5/3pk3/8/2P5/8/2K5/8/8 w - - 5 4", 6, 3245821},
    {"position59Mirrored", "8/8/2k5/8/2p5/8/3PK3/2R5 b - - 5 4", 6, 3245821},
    {"position60", "rnb2k1r/pp1Pbppp/2p5/q7/2B5/8/PPPQNnPP/RNB1K2R w KQ - 3 9", 4, 2433142},
    {"position60Mirrored", "rnb1k2r/pppqnNpp/8/2b5/Q7/2P5/PP1pBPPP/RNB2K1R b kq - 3 9", 4, 2433142},
    {"position61", "2kr3r/pppq1ppp/2n2n2/2bpp3/4P1b1/2NP1N2/PPPBBPPP/R2QK2R w KQ - 0 8", 4, 2062709},
    {"position61Mirrored", "r2qk2r/pppbbppp/2np1n2/4p1B1/2BPP3/2N2N2/PPPQ1PPP/2KR3R b kq - 0 8", 4, 2062709},

};

INSTANTIATE_TEST_SUITE_P(SlowPerft, PerftTest, ::testing::ValuesIn(SLOW_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The root moves perftDivide reports, in order, with their counts.
struct RootCount {
    // An owned copy, so an entry does not depend on how long the callback's text pointer stays
    // valid. A promotion adds its letter, as in "b7b8q".
    std::string move;
    // Leaves below this one root move; at depth 1 the move is itself the leaf and this is 1.
    std::uint64_t leaves;
};

// Gathers perftDivide's callbacks into a vector, in the order they arrive, and hands the total
// back through the reference. The lambda captures nothing, so that it can convert to a plain
// function pointer; the vector reaches it through the context argument instead.
std::vector<RootCount> divide(int depth, std::uint64_t& total) {
    std::vector<RootCount> counts;
    // Overwrites whatever the caller had in total, so one variable can serve several calls.
    total = movegen::perftDivide(
        depth,
        [](void* context, const char* moveText, std::uint64_t leaves) {
            // The cast has to name exactly the type whose address is passed as context below,
            // because the compiler cannot check a void pointer.
            static_cast<std::vector<RootCount>*>(context)->push_back({moveText, leaves});
        },
        &counts);
    return counts;
}

// Checks the split against itself and against perft: the shares must add up to the returned total,
// and that total must be what perft counts for the same position.
TEST(PerftDivide, countPerRootMoveThenTotal) {
    // The 23 root moves are 4 promotions on b8, 4 by capture on a8, 5 king steps, 1 castling move
    // and 9 rook moves.
    setUpFen("r3k3/1P6/8/8/8/8/8/4K2R w K - 0 1");
    std::uint64_t total = 0;
    const std::vector<RootCount> counts = divide(2, total);
    // perft runs here after divide without a new set-up, so this also fails if perftDivide does
    // not put the position back.
    EXPECT_EQ(total, movegen::perft(2));
    // ASSERT, because the checks that follow index into the list.
    ASSERT_EQ(counts.size(), 23u);  // 23 legal root moves
    // Promotions by advance come first, in queen, rook, bishop, knight order.
    EXPECT_EQ(counts[0].move, "b7b8q");
    EXPECT_EQ(counts[1].move, "b7b8r");
    std::uint64_t sum = 0;
    for (const RootCount& c : counts) {
        sum += c.leaves;
        EXPECT_GT(c.leaves, 0u) << c.move;  // Black has a reply to every move here
    }
    EXPECT_EQ(sum, total);
    // Compares the text of the moves, not pointers, since RootCount::move is a std::string.
    auto has = [&counts](const char* move) {
        return std::any_of(counts.begin(), counts.end(), [move](const RootCount& c) { return c.move == move; });
    };
    // The four promotions on a8 share their squares and differ only in the letter, so this finds
    // the capturing knight promotion in particular.
    EXPECT_TRUE(has("b7a8n"));
    // Castling is reported as the king's own two-square move.
    EXPECT_TRUE(has("e1g1"));
    // The castling field holds only K, so the right is missing as well.
    EXPECT_FALSE(has("e1c1"));  // no rook on a1

    // At depth 1 every legal root move counts one leaf.
    const std::vector<RootCount> shallow = divide(1, total);
    // The number of root moves, still counted from the position loaded at the top of the test.
    EXPECT_EQ(total, 23u);
    for (const RootCount& c : shallow) EXPECT_EQ(c.leaves, 1u) << c.move;
}

// Only Black's king is missing. White, to move, has a king and a rook that could move, so the
// zeros come from refusing the position and not from a lack of moves.
TEST(PerftDivide, positionWithoutKingCountsNothing) {
    setUpFen("8/8/8/8/8/8/8/R3K3 w - - 0 1");
    // Starts at 1 so that the zero expected below must have been written by the call.
    std::uint64_t total = 1;
    // An empty list means that the callback was not called even once.
    EXPECT_TRUE(divide(3, total).empty());
    EXPECT_EQ(total, 0u);
    // The plain count has to refuse the position in the same way as the divided one.
    EXPECT_EQ(movegen::perft(2), 0u);
}

}  // namespace
