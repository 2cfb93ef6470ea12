// Whole games in UCI mode against an independent engine, one with each colour, at
// ten seconds and a tenth per move; the referee checks every move on its own board
// and holds our engine to the protocol (bestmove, ponder and pv moves legal, readyok).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "referee.h"

namespace {

struct UciMatchCase {
    const char* name;
    bool tamarindWhite;
    int elo = 0;  // a play level, 0: full strength
    int threads = 1;
};

// A level waits for its moves on the clock like a person: it must still keep to it.
constexpr UciMatchCase UCI_MATCH_CASES[] = {
    {"tamarindWhite", true}, {"tamarindBlack", false}, {"levelTamarindBlack", false, 1000},
    {"fourThreadsTamarindWhite", true, 0, 4}};

void PrintTo(const UciMatchCase& c, std::ostream* out) { *out << c.name; }

class UciMatchTest : public ::testing::TestWithParam<UciMatchCase> {};

TEST_P(UciMatchTest, playsAWholeGameWithoutFault) {
    matchTest::GameSettings settings;
    const int ours = GetParam().tamarindWhite ? matchTest::WHITE : matchTest::BLACK;
    settings.players[ours] = matchTest::tamarindEngine(matchTest::Protocol::UCI);
    settings.players[ours].setupCommands = {"setoption name Hash value 16",
                                            "setoption name Threads value " + std::to_string(GetParam().threads)};
    if (GetParam().elo > 0) {
        settings.players[ours].setupCommands.push_back("setoption name UCI_LimitStrength value true");
        settings.players[ours].setupCommands.push_back("setoption name UCI_Elo value " + std::to_string(GetParam().elo));
    }
    settings.players[1 - ours] = matchTest::fairymaxEngine();
    settings.timeControl = {.baseMs = 10000, .incrementMs = 100};
    if (!std::filesystem::exists(settings.players[1 - ours].binary)) {
        GTEST_SKIP() << settings.players[1 - ours].binary << " is missing (scripts/setup installs it)";
    }
    const matchTest::GameRecord game = matchTest::playGame(settings);
    std::printf("%s", matchTest::summary(game).c_str());

    EXPECT_TRUE(game.violations.empty()) << game.transcript;
    EXPECT_NE(game.ending, matchTest::Ending::TIME_FORFEIT) << game.transcript;
    EXPECT_GT(game.plies, 0) << game.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyUciMatch, UciMatchTest, ::testing::ValuesIn(UCI_MATCH_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
