// A search of a position that the table already knows to its depth, over real pipes:
// the second of two equal searches finds every depth in the table. Protocol 2 and UCI
// show each depth's line once, with the figures of the search that runs; version 1
// keeps its replay, each depth as a line of no time and one node before its own line.
// A long time per move leaves the depth limit to end each search, on any machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

constexpr double WAIT_SECONDS = 10.0;
constexpr int DEPTH = 6;

#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"

struct KnownDepthCase {
    const char* name;
    std::vector<const char*> setUp;
    std::vector<const char*> search;  // sent twice
    const char* answer;               // the line that ends each search
    const char* thinking;             // a thinking line; its first group is the depth
    int copies;                       // lines per depth in the second search
};

const KnownDepthCase CASES[] = {
    {"protocol2ShowsEachDepthOnce",
     {"xboard", "protover 2", "easy", "fritz", "post", "sd 6", "st 100"},
     {"setboard " ITALIAN_WHITE, "go"},
     "move .*",
     R"(\s*([0-9]+)\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+.*)",
     1},
    {"version1ReplaysEachDepth",
     {"xboard", "easy", "fritz", "post", "sd 6", "st 100"},
     {"setboard " ITALIAN_WHITE, "go"},
     "move .*",
     R"(\s*([0-9]+)\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+.*)",
     2},
    // The line before bestmove, with hashfull, sums the search up and is not counted.
    {"uciShowsEachDepthOnce",
     {"uci", "position fen " ITALIAN_WHITE},
     {"go depth 6"},
     "bestmove .*",
     R"(info depth ([0-9]+) seldepth [0-9]+ score (?!.*hashfull).* pv .*)",
     1},
};

class KnownDepthTest : public ::testing::TestWithParam<KnownDepthCase> {};

TEST_P(KnownDepthTest, linesPerDepth) {
    const KnownDepthCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    for (const char* line : c.setUp) engine.send(line);
    std::string forbiddenLine;
    for (int run = 0; run < 2; ++run) {
        for (const char* line : c.search) engine.send(line);
        ASSERT_TRUE(engine.expect(std::regex(c.answer), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    }
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();

    // The second search's lines: those after the first answer.
    const std::regex answer(std::string("< ") + c.answer);
    const std::regex thinking(std::string("< ") + c.thinking);
    std::istringstream lines(engine.transcript());
    std::string line;
    bool second = false;
    std::map<int, int> perDepth;
    std::vector<int> order;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, answer)) {
            if (second) break;
            second = true;
        } else if (second && std::regex_match(line, match, thinking)) {
            const int depth = std::stoi(match[1]);
            ++perDepth[depth];
            order.push_back(depth);
        }
    }
    for (int depth = 1; depth <= DEPTH; ++depth)
        EXPECT_EQ(perDepth[depth], c.copies) << "depth " << depth << "\n" << engine.transcript();
    EXPECT_EQ(perDepth.size(), static_cast<std::size_t>(DEPTH)) << engine.transcript();
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << engine.transcript();
}

INSTANTIATE_TEST_SUITE_P(Engine, KnownDepthTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
