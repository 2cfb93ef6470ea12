// Whole games against an independent engine, one with each colour, from the initial
// position with our book on. The referee's log of each game goes to the test output;
// any fault of our engine fails the test with both conversations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "referee.h"

namespace {

struct MatchCase {
    const char* name;
    bool tamarindWhite;
    std::int64_t baseMs;
    std::int64_t incrementMs;
    const char* setup = nullptr;  // a command before the game
};

constexpr MatchCase MATCH_CASES[] = {
    // One minute each for the game.
    {"tamarindWhite", true, 60000, 0},
    {"tamarindBlack", false, 60000, 0},
    // A fast game with a decimal increment: the clock is kept to the millisecond.
    {"tamarindWhiteTenSecondsPlusTenth", true, 10000, 100},
    {"tamarindBlackTenSecondsPlusTenth", false, 10000, 100},
    // A play level waits for its moves like a person, and still keeps to the clock.
    {"levelTamarindWhiteTenSecondsPlusTenth", true, 10000, 100, "elo 1000"},
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, playsAWholeGameWithoutFault) {
    matchTest::GameSettings settings;
    const int ours = GetParam().tamarindWhite ? matchTest::WHITE : matchTest::BLACK;
    settings.players[ours] = matchTest::tamarindEngine(matchTest::Protocol::XBOARD_V1);
    if (GetParam().setup != nullptr) settings.players[ours].setupCommands.push_back(GetParam().setup);
    settings.players[1 - ours] = matchTest::fairymaxEngine();
    settings.timeControl = {.baseMs = GetParam().baseMs, .incrementMs = GetParam().incrementMs};
    if (!std::filesystem::exists(settings.players[1 - ours].binary)) {
        GTEST_SKIP() << settings.players[1 - ours].binary << " is missing (scripts/setup installs it)";
    }
    const matchTest::GameRecord game = matchTest::playGame(settings);
    std::printf("%s", matchTest::summary(game).c_str());

    EXPECT_TRUE(game.violations.empty()) << game.transcript;
    EXPECT_NE(game.ending == matchTest::Ending::TIME_FORFEIT ? game.faultySide : -1, ours) << game.transcript;
    // Within the referee's margin: on a busy machine the scheduler alone can hold a move
    // back past the flag by some milliseconds; a planning fault overruns by more.
    EXPECT_LE(game.sides[ours].largestOverrunMs, settings.marginMs) << game.transcript;
    EXPECT_GT(game.plies, 0) << game.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyMatch, MatchTest, ::testing::ValuesIn(MATCH_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Protocol 2 from set-up positions: the feature handshake, ping before every move and
// "setboard" with castling rights on one wing only and a live en passant target, so
// that any move of ours the referee finds illegal there fails the game, or with the
// fifty-move count near its end, so that a missing or false claim fails it. Short games
// against stockfish at its weakest: fairymax takes positions only through edit mode,
// which cannot give one-wing castling rights or an en passant target.
struct SetUpCase {
    const char* name;
    const char* fen;
    bool tamarindWhite;
};

constexpr SetUpCase SET_UP_CASES[] = {
    {"oneWingCastlingWhite", "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w Kq - 4 8", true},
    {"oneWingCastlingBlack", "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w Qk - 4 8", false},
    {"enPassantBlack", "rnbqkbnr/ppp1p1pp/8/8/3pPp2/2N5/PPPP1PPP/R1BQKBNR b KQkq e3 0 4", false},
    // Too few moves left to mate: the game ends by the fifty-move rule after the
    // opponent's move, or after our own, and our engine must claim it there.
    {"fiftyMovesAfterTheirMove", "8/8/8/4k3/8/8/8/R3K3 w - - 90 80", true},
    {"fiftyMovesAfterOurMove", "8/8/8/4k3/8/8/8/R3K3 w - - 91 80", true},
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class SetUpMatchTest : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(SetUpMatchTest, playsFromSetUpPositionInProtocol2) {
    matchTest::GameSettings settings;
    const int ours = GetParam().tamarindWhite ? matchTest::WHITE : matchTest::BLACK;
    settings.players[ours] = matchTest::tamarindEngine(matchTest::Protocol::XBOARD_V2);
    settings.players[1 - ours] = matchTest::stockfishEngine(0);
    settings.timeControl = {.baseMs = 15000, .incrementMs = 100};
    settings.startFen = GetParam().fen;
    settings.plyLimit = 120;
    if (!std::filesystem::exists(settings.players[1 - ours].binary)) {
        GTEST_SKIP() << settings.players[1 - ours].binary << " is missing (scripts/setup installs it)";
    }
    const matchTest::GameRecord game = matchTest::playGame(settings);
    std::printf("%s", matchTest::summary(game).c_str());

    EXPECT_TRUE(game.violations.empty()) << game.transcript;
    EXPECT_GT(game.plies, 0) << game.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyMatch, SetUpMatchTest, ::testing::ValuesIn(SET_UP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// Chess960 games against stockfish (told UCI_Chess960 by the referee), in UCI and in
// protocol 2: the start positions put king and rooks where castling squares meet.
struct Chess960Case {
    const char* name;
    const char* fen;
    matchTest::Protocol protocol;
    bool tamarindWhite;
};

const Chess960Case CHESS960_CASES[] = {
    {"uciWhite", "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1", matchTest::Protocol::UCI, true},
    {"uciBlack", "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", matchTest::Protocol::UCI, false},
    {"protocol2White", "nrbbkrqn/pppppppp/8/8/8/8/PPPPPPPP/NRBBKRQN w FBfb - 0 1", matchTest::Protocol::XBOARD_V2, true},
    {"protocol2Black", "qrnkbbrn/pppppppp/8/8/8/8/PPPPPPPP/QRNKBBRN w GBgb - 0 1", matchTest::Protocol::XBOARD_V2,
     false},
};

void PrintTo(const Chess960Case& c, std::ostream* out) { *out << c.name; }

class Chess960MatchTest : public ::testing::TestWithParam<Chess960Case> {};

TEST_P(Chess960MatchTest, playsAWholeGameWithoutFault) {
    matchTest::GameSettings settings;
    const int ours = GetParam().tamarindWhite ? matchTest::WHITE : matchTest::BLACK;
    settings.players[ours] = matchTest::tamarindEngine(GetParam().protocol);
    settings.players[1 - ours] = matchTest::stockfishEngine(0);
    settings.timeControl = {.baseMs = 10000, .incrementMs = 100};
    settings.chess960 = true;
    settings.startFen = GetParam().fen;
    settings.plyLimit = 160;
    if (!std::filesystem::exists(settings.players[1 - ours].binary)) {
        GTEST_SKIP() << settings.players[1 - ours].binary << " is missing (scripts/setup installs it)";
    }
    const matchTest::GameRecord game = matchTest::playGame(settings);
    std::printf("%s", matchTest::summary(game).c_str());

    EXPECT_TRUE(game.violations.empty()) << game.transcript;
    EXPECT_NE(game.ending, matchTest::Ending::TIME_FORFEIT) << game.transcript;
    EXPECT_GT(game.plies, 0) << game.transcript;
}

INSTANTIATE_TEST_SUITE_P(ReleaseOnlyMatch, Chess960MatchTest, ::testing::ValuesIn(CHESS960_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
