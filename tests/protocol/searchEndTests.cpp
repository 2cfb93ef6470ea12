// Lines that end the engine's own search, over real pipes. In protocol 2 a line that
// takes the engine off move (the game is over, set up anew or taken back) drops the
// move the search found: no "move" line, and the board is what the line makes of the
// position before it. Every other line, and every line in version 1, lets the move
// be played first.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

constexpr double WAIT_SECONDS = 10.0;

// White has played Bc4 from here; the engine, Black, searches its reply.
#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
#define ITALIAN_PLACEMENT "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq"
#define AFTER_BC4 "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq"
#define START_PLACEMENT "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"
#define ROOK_ENDING "4k3/8/8/8/8/8/8/4K2R w K"

// A thinking line of depth 3 or more: from there on a waiting line ends the search.
const char* const DEEP_THINKING = R"(\s*([3-9]|[1-9][0-9])\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+.*)";

struct SearchEndCase {
    const char* name;
    bool protocol2;
    const char* line;     // sent while the engine searches its own move
    bool movePlayed;      // a "move" line comes before the pong
    const char* fen;      // what "d" shows afterwards (placement, side, castling); nullptr: the engine has quit
};

const SearchEndCase CASES[] = {
    {"forceDropsTheMove", true, "force", false, "FEN: " AFTER_BC4 " .*"},
    {"resultDropsTheMove", true, "result 1-0 {White mates}", false, "FEN: " AFTER_BC4 " .*"},
    {"newDropsTheMove", true, "new", false, "FEN: " START_PLACEMENT " .*"},
    {"setboardDropsTheMove", true, "setboard " ROOK_ENDING " - 0 1", false, "FEN: " ROOK_ENDING " .*"},
    {"editDropsTheMove", true, "edit", false, "FEN: " AFTER_BC4 " .*"},
    // Bc4 is taken back, not the engine's reply.
    {"undoDropsTheMove", true, "undo", false, "FEN: " ITALIAN_PLACEMENT " .*"},
    {"removeDropsTheMove", true, "remove", false, "FEN: " ITALIAN_PLACEMENT " .*"},
    {"quitDropsTheMove", true, "quit", false, nullptr},
    // "?" asks for the move now.
    {"questionMarkPlaysTheMove", true, "?", true, "FEN: \\S+ w .*"},
    {"unknownLinePlaysTheMove", true, "hello", true, "FEN: \\S+ w .*"},
    {"version1ForcePlaysTheMove", false, "force", true, "FEN: \\S+ w .*"},
    {"version1UndoPlaysTheMove", false, "undo", true, "FEN: " AFTER_BC4 " .*"},
};

class SearchEndTest : public ::testing::TestWithParam<SearchEndCase> {};

TEST_P(SearchEndTest, movesOnlyWhenStillOnMove) {
    const SearchEndCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    std::string forbiddenLine;
    engine.send("xboard");
    if (c.protocol2) {
        engine.send("protover 2");
        ASSERT_TRUE(engine.expect(std::regex("feature done=1"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    }
    // Without the book and with half a minute per move, only the line ends the search.
    for (const char* line : {"easy", "fritz", "post", "st 30", "force", "fen " ITALIAN_WHITE, "f1c4", "go"})
        engine.send(line);
    ASSERT_TRUE(engine.expect(std::regex(DEEP_THINKING), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();

    engine.send(c.line);
    const std::regex move("move [a-h][1-8][a-h][1-8][nbrq]?");
    if (c.fen == nullptr) {
        EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
        EXPECT_EQ(engine.transcript().find("< move "), std::string::npos) << engine.transcript();
        return;
    }
    engine.send("ping 1");
    if (c.movePlayed) {
        ASSERT_TRUE(engine.expect(move, WAIT_SECONDS, {std::regex("pong 1")}, forbiddenLine)) << engine.transcript();
        ASSERT_TRUE(forbiddenLine.empty()) << "pong before the move\n" << engine.transcript();
    }
    ASSERT_TRUE(engine.expect(std::regex("pong 1"), WAIT_SECONDS, {move}, forbiddenLine)) << engine.transcript();
    ASSERT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
    engine.send("d");
    ASSERT_TRUE(engine.expect(std::regex(c.fen), WAIT_SECONDS, {std::regex("FEN: .*")}, forbiddenLine))
        << engine.transcript();
    ASSERT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
    // Nothing of the dropped search comes later either.
    engine.send("ping 2");
    ASSERT_TRUE(engine.expect(std::regex("pong 2"), WAIT_SECONDS, {move}, forbiddenLine)) << engine.transcript();
    EXPECT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

INSTANTIATE_TEST_SUITE_P(Engine, SearchEndTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
