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
    matchTest::GameSettings settings;
    const int ours = GetParam().tamarindWhite ? matchTest::WHITE : matchTest::BLACK;
    settings.players[ours] = matchTest::tamarindEngine(matchTest::Protocol::XBOARD_V1);
    settings.players[1 - ours] = matchTest::fairymaxEngine();
    settings.timeControl = {.baseMs = 60000, .incrementMs = 0};  // one minute each for the game
    if (!std::filesystem::exists(settings.players[1 - ours].binary)) {
        GTEST_SKIP() << settings.players[1 - ours].binary << " is missing (scripts/setup installs it)";
    }
    const matchTest::GameRecord game = matchTest::playGame(settings);
    std::printf("%s", matchTest::summary(game).c_str());

    EXPECT_TRUE(game.violations.empty()) << game.transcript;
    EXPECT_GT(game.plies, 0) << game.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyMatch, MatchTest, ::testing::ValuesIn(MATCH_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
