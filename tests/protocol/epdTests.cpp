// "tamarind epd": a small suite run by the real binary, and the errors that end it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

constexpr double WAIT_SECONDS = 20.0;

// Five positions: two best moves, one line that is no position, a move to avoid that
// the engine avoids and one that it plays.
constexpr const char* SUITE =
    "# a comment, then the positions\n"
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"mate\";\n"
    "4k3/8/8/3q4/8/8/3R4/4K3 w - - bm Rxd5 Rd3; c0 \"either\"; id \"queen\";\n"
    "this is no position\n"
    "4k3/8/8/3q4/8/8/3R4/4K3 w - - am Ke2 Kf1; id \"avoid\";\n"
    "4k3/8/8/3q4/8/8/3R4/4K3 w - - am Rxd5; id \"trap\";\n";

// The counters as a FEN has them or as operations: with one ply of the fifty moves
// left only a pawn move keeps the win (with a fresh count the queen moves).
constexpr const char* COUNTERS_SUITE =
    "7k/8/8/8/8/8/P7/K2Q4 w - - 99 80 bm a3 a4; id \"fields\";\n"
    "7k/8/8/8/8/8/P7/K2Q4 w - - hmvc 99; fmvn 80; bm a3 a4; id \"operations\";\n"
    "7k/8/8/8/8/8/P7/K2Q4 w - - hmvc 9x; bm a3; id \"bad\";\n";

// Chess960 letters: the rook on a1 with the king on b1 castles long, and that mates.
// Without the switch the letter means a rook with the king on e1, and there is none.
constexpr const char* CHESS960_SUITE = "2rkr3/2p1p3/8/8/8/8/8/RK6 w A - bm O-O-O#; id \"castle\";\n";

struct EpdRun {
    const char* name;
    std::vector<std::string> args;
    std::vector<const char*> lines;  // regexes awaited in order
    int exitStatus;
};

class EpdTest : public ::testing::TestWithParam<EpdRun> {};

TEST_P(EpdTest, reportsAsExpected) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    dir.write("suite.epd", SUITE);
    dir.write("counters.epd", COUNTERS_SUITE);
    dir.write("chess960.epd", CHESS960_SUITE);
    ASSERT_TRUE(dir.makeFifo("fifo.epd"));
    std::vector<std::string> args = {"epd"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    EngineProcess engine(TAMARIND_BINARY, dir.path(), args);
    ASSERT_TRUE(engine.running());
    std::string forbidden;
    for (const char* line : GetParam().lines)
        ASSERT_TRUE(engine.expect(std::regex(line), WAIT_SECONDS, {}, forbidden)) << line << "\n" << engine.transcript();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), GetParam().exitStatus) << engine.transcript();
}

const EpdRun RUNS[] = {
    {"fiveLines", {"suite.epd", "--depth", "4"},
     {"id +expected +found +ok +time +depth",
      "mate +bm Ra8# +Ra8# +ok +[0-9]+\\.[0-9]{2}s +[0-9]+",
      "queen +bm Rxd5 Rd3 +Rxd5 +ok +[0-9.]+s +4",
      "line 4 skipped: .+",
      "avoid +am Ke2 Kf1 +Rxd5 +ok +[0-9.]+s +4",
      "trap +am Rxd5 +Rxd5 +-- +[0-9.]+s +4",
      "solved 3/4 in [0-9.]+ s"},
     0},
    // Several lines: the others' first moves follow the best one.
    {"severalLines", {"--multipv", "2", "--movetime", "50", "suite.epd"},
     {"queen +bm Rxd5 Rd3 +Rxd5 \\([KR][a-h][1-8]\\+?\\) +ok .*", "solved 3/4 in [0-9.]+ s"},
     0},
    {"counters", {"counters.epd", "--depth", "5"},
     {"fields +bm a3 a4 +a[34] +ok .*", "operations +bm a3 a4 +a[34] +ok .*",
      "line 3 skipped: a malformed hmvc operation", "solved 2/2 in [0-9.]+ s"},
     0},
    {"chess960", {"chess960.epd", "--chess960", "--depth", "3"},
     {"castle +bm O-O-O# +O-O-O# +ok .*", "solved 1/1 in [0-9.]+ s"}, 0},
    {"chess960LettersNeedTheSwitch", {"chess960.epd", "--depth", "3"},
     {"line 1 skipped: .+", "solved 0/0 in [0-9.]+ s"}, 0},
    {"missingFile", {"missing.epd"}, {"tamarind: cannot open missing.epd: .*"}, 2},
    {"fifo", {"fifo.epd"}, {"tamarind: cannot open fifo.epd: not a regular file"}, 2},
    {"depthAndTime", {"suite.epd", "--depth", "3", "--movetime", "10"}, {"tamarind: epd takes --movetime or --depth, not both"}, 2},
    {"badDepth", {"suite.epd", "--depth", "x"}, {"tamarind: --depth needs a number from 1 to 32"}, 2},
    {"noFile", {}, {"tamarind: epd needs a file"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Runs, EpdTest, ::testing::ValuesIn(RUNS), [](const auto& p) { return std::string(p.param.name); });

}  // namespace
