// Whole games against an independent engine, one with each colour, from the initial
// position with our book on. The referee's log of each game goes to the test output;
// any fault of our engine fails the test with both conversations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "referee.h"

namespace {

struct MatchCase {
    const char* name;
    bool tamarindWhite;
};

constexpr MatchCase MATCH_CASES[] = {{"tamarindWhite", true}, {"tamarindBlack", false}};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, playsAWholeGameWithoutFault) {
    matchTest::MatchSettings settings;
    settings.tamarindWhite = GetParam().tamarindWhite;
    if (!std::filesystem::exists(settings.opponentBinary)) {
        GTEST_SKIP() << settings.opponentBinary << " is missing (scripts/setup installs it)";
    }
    const matchTest::MatchReport report = matchTest::playMatchGame(settings);

    std::printf("[White \"%s\"] [Black \"%s\"] [Result \"%s\"] {%s}\n", report.players[0].c_str(),
                report.players[1].c_str(), report.result.c_str(), report.termination.c_str());
    std::printf("%s", report.moveList.c_str());
    std::printf("%d plies in %.1f s; clocks left: White %.1f s, Black %.1f s\n", report.plies, report.seconds,
                report.clocks[0], report.clocks[1]);

    std::string faults;
    for (const std::string& v : report.violations) faults += v + "\n";
    EXPECT_TRUE(report.violations.empty()) << faults << "\n" << report.transcript;
    EXPECT_GT(report.plies, 0) << report.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyMatch, MatchTest, ::testing::ValuesIn(MATCH_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
