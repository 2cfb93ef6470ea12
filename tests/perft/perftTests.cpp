#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/position.h"
#include "game/fen.h"
#include "movegen/perft.h"
#include "search/ordering.h"
#include "search/searchState.h"

namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

void setUpFen(const char* fen) {
    std::fill(std::begin(search::historyWhite), std::end(search::historyWhite), 0);
    std::fill(std::begin(search::historyBlack), std::end(search::historyBlack), 0);
    search::searchPly = 0;
    game::readFen(fen);
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* POS3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* POS4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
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
};

class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, countsLeafNodes) {
    setUpFen(GetParam().fen);
    EXPECT_EQ(movegen::perft(GetParam().depth), GetParam().nodes);
}

INSTANTIATE_TEST_SUITE_P(FastPerft, PerftTest, ::testing::ValuesIn(FAST_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PerftDivide, linePerRootMoveThenTotal) {
    setUpFen("r3k3/1P6/8/8/8/8/8/4K2R w K - 0 1");
    ::testing::internal::CaptureStdout();
    const std::uint64_t total = movegen::perftDivide(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(total, movegen::perft(2));
    // Promotions by advance come first, in queen, rook, bishop, knight order.
    EXPECT_EQ(out.rfind("b7b8q: ", 0), 0u) << out;
    EXPECT_NE(out.find("\nb7b8r: "), std::string::npos);
    EXPECT_NE(out.find("\nb7a8n: "), std::string::npos);
    EXPECT_NE(out.find("\ne1g1: "), std::string::npos);
    const std::string last = "Nodes searched: " + std::to_string(total) + "\n";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 24);  // 23 root moves and the total
}

TEST(PerftDivide, positionWithoutKingCountsNothing) {
    setUpFen("8/8/8/8/8/8/8/R3K3 w - - 0 1");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(movegen::perftDivide(3), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Nodes searched: 0\n");
    EXPECT_EQ(movegen::perft(2), 0u);
}

}  // namespace
