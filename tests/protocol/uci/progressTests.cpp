// The UCI progress lines under the injected clock (search::timing.now), here a clock
// driven by the node counter, so that the search itself decides when time passes: the
// periodic line about once a second of that time, and the current root move only once
// the first second is over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/newGame.h"
#include "game/think.h"
#include "movegen/moveList.h"
#include "protocol/startup.h"
#include "protocol/uci/uci.h"
#include "search/hashTable.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

constexpr std::int64_t NODES_PER_MS = 50;
constexpr std::int64_t SECOND_MS = 1000;
// The poll comes every few milliseconds of this clock; a line is due at most that late.
constexpr std::int64_t LATENESS_MS = 100;

std::int64_t nodeClock() { return static_cast<std::int64_t>(search::info.nodeCount) / NODES_PER_MS; }

std::int64_t goMs = 0;
int rootMovesAfterFirstSecond = 0;

void countedCurrentMove() {
    if (search::currentMs() - goMs >= SECOND_MS) ++rootMovesAfterFirstSecond;
    protocol::printUciCurrentMove();
}

struct ProgressLine {
    int depth, selDepth;
    std::int64_t nodes, nps, hashFull, time;
};

TEST(UciProgressTest, periodicLineEverySecondAndRootMovesAfterTheFirst) {
    ASSERT_TRUE(search::setHashSize(4));
    const search::SearchLimits savedLimits = search::limits;
    const game::ThinkSettings savedThinkSettings = game::thinkSettings;
    game::fenCommand("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    game::thinkSettings = {};
    game::thinkSettings.analyzeMode = 1;
    search::limits.maxDepth = 8;
    search::limits.moveTimeMs = -1;
    search::limits.ponderSearch = 1;  // no clock limit: the depth ends the search
    search::limits.pollingEnabled = true;
    search::hooks.inputIsWaiting = [] { return false; };
    search::hooks.printThinking = [](int, int, const board::Move*, unsigned, std::uint64_t) {};
    search::hooks.searchPolled = protocol::printUciProgress;
    search::hooks.rootMoveStarted = countedCurrentMove;
    search::timing.now = nodeClock;
    search::info.nodeCount = 0;
    goMs = search::currentMs();
    rootMovesAfterFirstSecond = 0;
    protocol::startUciProgress();

    ::testing::internal::CaptureStdout();
    game::think();
    std::fflush(stdout);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::int64_t endMs = search::currentMs();
    search::timing.now = nullptr;
    search::limits = savedLimits;
    game::thinkSettings = savedThinkSettings;
    protocol::installSearchHooks();
    search::hooks.searchPolled = [] {};
    search::hooks.rootMoveStarted = [] {};

    static const std::regex progress(
        "info depth ([0-9]+) seldepth ([0-9]+) nodes ([0-9]+) nps ([0-9]+) hashfull ([0-9]+) time ([0-9]+)");
    static const std::regex currentMove("info currmove [a-h][1-8][a-h][1-8][nbrq]? currmovenumber ([0-9]+)");
    std::vector<ProgressLine> lines;
    int currentMoveLines = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, progress)) {
            lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5]),
                             std::stoll(m[6])});
        } else if (std::regex_match(line, m, currentMove)) {
            ++currentMoveLines;
            const int number = std::stoi(m[1]);
            EXPECT_GE(number, 1);
            EXPECT_LE(number, movegen::plyMoveCount[1]);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    // The search must be long enough on this clock for the rhythm to show.
    ASSERT_GE(endMs - goMs, 4 * SECOND_MS);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(static_cast<std::int64_t>(lines.size()), (endMs - goMs) / SECOND_MS) << output;
    std::int64_t due = SECOND_MS;
    for (const ProgressLine& p : lines) {
        EXPECT_GE(p.time, due) << output;
        EXPECT_LT(p.time, due + LATENESS_MS) << output;
        due = p.time + SECOND_MS;
        EXPECT_EQ(p.time, p.nodes / NODES_PER_MS);  // the line's time is the injected clock's
        EXPECT_EQ(p.nps, p.nodes * 1000 / p.time);
        EXPECT_GE(p.depth, 2);
        EXPECT_GE(p.selDepth, p.depth);
        EXPECT_LE(p.hashFull, 1000);
    }
    EXPECT_GT(rootMovesAfterFirstSecond, 0);
    EXPECT_EQ(currentMoveLines, rootMovesAfterFirstSecond);
}

}  // namespace
