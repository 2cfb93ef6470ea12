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

void countedProgress(const search::ProgressReport& progress) {
    if (progress.kind == search::ProgressKind::rootMove && search::currentMs() - goMs >= SECOND_MS)
        ++rootMovesAfterFirstSecond;
    protocol::printUciProgress(progress);
}

struct ProgressLine {
    int depth, selDepth;
    std::int64_t nodes, nps, hashFull, time;
};

TEST(UciProgressTest, periodicLineEverySecondAndRootMovesAfterTheFirst) {
    ASSERT_TRUE(search::setHashSize(4));
    const game::ThinkSettings savedThinkSettings = game::thinkSettings;
    game::fenCommand("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    game::thinkSettings = {};
    game::thinkSettings.analyzeMode = 1;
    search::SearchRequest request;
    request.limits.maxDepth = 8;
    request.limits.moveTimeMs = -1;
    request.limits.ponderSearch = 1;  // no clock limit: the depth ends the search
    request.limits.pollingEnabled = true;
    search::hooks.inputIsWaiting = [] { return false; };
    search::hooks.reportLine = [](const search::LineReport&) {};
    search::hooks.reportProgress = countedProgress;
    search::timing.now = nodeClock;
    search::info.nodeCount = 0;
    goMs = search::currentMs();
    rootMovesAfterFirstSecond = 0;
    protocol::startUciProgress();

    ::testing::internal::CaptureStdout();
    game::think(request);
    std::fflush(stdout);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::int64_t endMs = search::currentMs();
    search::timing.now = nullptr;
    game::thinkSettings = savedThinkSettings;
    protocol::installSearchHooks();
    search::hooks.reportProgress = [](const search::ProgressReport&) {};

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

// Lines printed together: those of a completed depth, or of the depth in progress.
struct LineBurst {
    int depth = 0;
    std::int64_t time = 0;
    int lines = 0;
};

// MultiPV 3 on a clock of 25 nodes a millisecond, so that the last depths take longer
// than a few seconds each: between their complete lines come the lines they have so
// far, numbered from 1, three seconds after the last lines, and then about every three
// seconds until the depth is complete. Before the depth has found its first line
// there is nothing new to show.
TEST(UciProgressTest, severalLinesShowTheDepthInProgress) {
    constexpr std::int64_t LINES_PERIOD_MS = 3000;
    ASSERT_TRUE(search::setHashSize(4));
    const game::ThinkSettings savedThinkSettings = game::thinkSettings;
    game::fenCommand("r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PN1PN2/PBQ1BPPP/R2Q1RK1 b - - 1 10");
    game::thinkSettings = {};
    game::thinkSettings.analyzeMode = 1;
    search::SearchRequest request;
    request.limits.maxDepth = 6;
    request.limits.moveTimeMs = -1;
    request.limits.ponderSearch = 1;
    request.limits.pollingEnabled = true;
    request.limits.multiPv = 3;
    search::hooks.inputIsWaiting = [] { return false; };
    search::hooks.reportLine = protocol::printUciLine;
    search::hooks.reportProgress = protocol::printUciProgress;
    search::timing.now = [] { return static_cast<std::int64_t>(search::info.nodeCount) / 25; };
    search::info.nodeCount = 0;
    protocol::startUciProgress();

    ::testing::internal::CaptureStdout();
    game::think(request);
    std::fflush(stdout);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::int64_t endMs = search::currentMs();
    search::timing.now = nullptr;
    game::thinkSettings = savedThinkSettings;
    protocol::installSearchHooks();
    search::hooks.reportProgress = [](const search::ProgressReport&) {};

    static const std::regex pvLine(
        "info depth ([0-9]+) seldepth [0-9]+ multipv ([0-9]+) score cp -?[0-9]+( lowerbound| upperbound)? "
        "time ([0-9]+) nodes [0-9]+ nps [0-9]+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+");
    std::vector<LineBurst> bursts;
    bool inBurst = false;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, pvLine)) {
            inBurst = false;
            continue;
        }
        const int depth = std::stoi(m[1]);
        const int number = std::stoi(m[2]);
        if (!inBurst || number == 1) bursts.push_back({depth, std::stoll(m[4]), 0});
        inBurst = true;
        LineBurst& burst = bursts.back();
        EXPECT_EQ(depth, burst.depth) << output;
        EXPECT_EQ(number, ++burst.lines) << output;
    }
    ASSERT_GE(endMs, 4 * LINES_PERIOD_MS) << output;
    ASSERT_FALSE(bursts.empty()) << output;
    int inProgress = 0;
    int completeDepth = 0;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        // A burst followed by another of its depth showed that depth in progress.
        const bool partial = i + 1 < bursts.size() && bursts[i + 1].depth == bursts[i].depth;
        EXPECT_EQ(bursts[i].depth, completeDepth + 1) << output;
        const std::int64_t gap = i == 0 ? bursts[i].time : bursts[i].time - bursts[i - 1].time;
        if (partial) {
            ++inProgress;
            EXPECT_GE(gap, LINES_PERIOD_MS) << output;
        }
        // Once the depth has shown lines, the next come with the once-a-second line
        // after the period: at most a second late.
        if (i > 0 && bursts[i - 1].depth == bursts[i].depth) {
            EXPECT_LE(gap, LINES_PERIOD_MS + SECOND_MS + LATENESS_MS) << output;
        }
        if (!partial) {
            EXPECT_EQ(bursts[i].lines, 3) << output;
            completeDepth = bursts[i].depth;
        }
    }
    EXPECT_EQ(completeDepth, 6) << output;
    EXPECT_GT(inProgress, 0) << output;
}

}  // namespace
