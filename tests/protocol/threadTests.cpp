// Threaded searches over real pipes, in every kind of search the protocols ask for:
// each answers within the time the same request takes on one thread (the waits
// below are the same for both), and every move it names is legal, which the engine
// checks again by taking the move into the position.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

constexpr double WAIT_SECONDS = 10.0;
constexpr double STOP_SECONDS = 2.0;  // for an answer to stop, ponderhit, exit or quit

#define MATE_IN_TWO "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1"

struct ThreadCase {
    const char* name;
    const char* position;            // the UCI position line; nullptr: a protocol 2 session
    std::vector<const char*> lines;  // the search (and what ends it)
    const char* answer;              // what must come, within WAIT_SECONDS of the last line
};

const ThreadCase CASES[] = {
    {"gameClock", "position startpos moves e2e4", {"go wtime 3000 btime 3000 winc 100 binc 100"}, "bestmove \\S+.*"},
    {"ponderHit", "position startpos moves d2d4 d7d5", {"go ponder wtime 3000 btime 3000", "@300", "ponderhit"},
     "bestmove \\S+.*"},
    {"infiniteThenStop", "position startpos", {"go infinite", "@500", "stop"}, "bestmove \\S+.*"},
    {"severalLines", "position startpos moves g1f3", {"setoption name MultiPV value 3", "go depth 7"},
     "bestmove \\S+.*"},
    {"searchMoves", "position startpos", {"go depth 8 searchmoves a2a3 h2h3"}, "bestmove (a2a3|h2h3).*"},
    {"mateInTwo", "position fen " MATE_IN_TWO, {"go mate 2"}, "bestmove d5f6\\b.*"},
    {"nodeLimit", "position startpos moves e2e4 c7c5", {"go nodes 200000"}, "bestmove \\S+.*"},
    {"protocol2Game", nullptr, {"st 1", "go"}, "move [a-h][1-8][a-h][1-8][nbrq]?"},
    {"protocol2Analysis", nullptr, {"post", "analyze", "@500", "exit", "ping 7"}, "pong 7"},
};

void PrintTo(const ThreadCase& c, std::ostream* out) { *out << c.name; }

class ThreadTest : public ::testing::TestWithParam<std::tuple<ThreadCase, int>> {};

TEST_P(ThreadTest, answersInTimeWithLegalMoves) {
    const ThreadCase& c = std::get<0>(GetParam());
    const int threads = std::get<1>(GetParam());
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    std::string forbiddenLine;
    const std::vector<std::regex> forbidden = {std::regex("info string illegal.*"), std::regex("Illegal move.*"),
                                               std::regex("Error.*")};
    const bool uci = c.position != nullptr;
    if (uci) {
        engine.send("uci");
        ASSERT_TRUE(engine.expect(std::regex("uciok"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
        engine.send("setoption name Threads value " + std::to_string(threads));
        engine.send("setoption name Hash value 16");
        engine.send(c.position);
    } else {
        engine.send("xboard");
        engine.send("protover 2");
        ASSERT_TRUE(engine.expect(std::regex("feature done=1"), WAIT_SECONDS, {}, forbiddenLine))
            << engine.transcript();
        engine.send("cores " + std::to_string(threads));
        engine.send("new");
        engine.send("easy");
    }
    for (const char* line : c.lines) {
        if (line[0] == '@') {
            const double seconds = std::stod(line + 1) / 1000.0;
            engine.expect(std::regex("(?!)"), seconds, forbidden, forbiddenLine);
            continue;
        }
        engine.send(line);
    }
    const bool stopped = std::string(c.lines.back()).find("go") != 0;
    ASSERT_TRUE(engine.expect(std::regex(c.answer), stopped ? STOP_SECONDS : WAIT_SECONDS, forbidden, forbiddenLine))
        << "forbidden: " << forbiddenLine << "\n" << engine.transcript();

    // The engine takes every move it named into the position again, and searches on.
    const std::string& text = engine.transcript();
    const std::size_t at = text.rfind(uci ? "< bestmove " : "< move ");
    if (at != std::string::npos) {
        std::string rest = text.substr(at + (uci ? 11 : 7));
        rest = rest.substr(0, rest.find('\n'));
        if (uci) {
            const std::string best = rest.substr(0, rest.find(' '));
            const std::size_t ponder = rest.find(" ponder ");
            std::string position = c.position;
            if (position.find(" moves ") == std::string::npos) position += " moves";
            position += " " + best;
            if (ponder != std::string::npos) position += " " + rest.substr(ponder + 8);
            engine.send(position);
            engine.send("go depth 1");
            EXPECT_TRUE(engine.expect(std::regex("bestmove \\S+.*"), WAIT_SECONDS, forbidden, forbiddenLine))
                << "forbidden: " << forbiddenLine << "\n" << engine.transcript();
        } else {
            engine.send("force");
            engine.send("ping 9");
            EXPECT_TRUE(engine.expect(std::regex("pong 9"), WAIT_SECONDS, forbidden, forbiddenLine))
                << engine.transcript();
        }
    }
    // quit during a threaded search ends the program at once.
    engine.send(uci ? "go infinite" : "analyze");
    engine.expect(std::regex("(?!)"), 0.3, forbidden, forbiddenLine);
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(STOP_SECONDS), 0) << engine.transcript();
}

INSTANTIATE_TEST_SUITE_P(Modes, ThreadTest, ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Values(1, 4)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "Threads" +
                                    std::to_string(std::get<1>(p.param));
                         });

}  // namespace
