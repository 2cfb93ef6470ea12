// Conversations with the real engine binary over pipes. Each case is a script:
//   > text     send the line
//   < regex    wait (up to 10 s) for a line matching the whole regex, skipping others
//   ~ regex    the same, but the line must come within one second (a prompt reply)
//   ! regex    no line matching it may appear before the next awaited line
//   |          close the engine's standard input
// "@deep" as a regex stands for a thinking line of depth 3 or more. A final probe
// whose known reply is awaited proves that every line before it was handled; then
// the engine is ended as the case says and its exit status is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

enum class AttackFiles { ALL, ONE_MISSING, ONE_EMPTY, ONE_SHORT, ONE_LONG };
enum class Ending { QUIT, END_OF_INPUT, EXITS_ALONE };

struct WorkFile {
    const char* name;
    const char* text;
};

struct ConversationCase {
    const char* name;
    const char* script;
    Ending ending = Ending::QUIT;
    int exitStatus = 0;
    AttackFiles attackFiles = AttackFiles::ALL;
    std::vector<WorkFile> files = {};
};

const char* const DEEP_THINKING = R"(\s*([3-9]|[1-9][0-9])\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+.*)";
constexpr double WAIT_SECONDS = 10.0;
constexpr double PROMPT_SECONDS = 1.0;

// Positions off the book's lines, so that the engine searches.
#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
#define SCOTCH_BLACK "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3"
#define BACK_RANK_MATE "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"

const ConversationCase CASES[] = {
    // What a person may type at a terminal keeps its old reply over a pipe.
    {"unknownCommandText", R"(
> Go
< Error \(unknown command\): Go
> e2e4 
< Error \(unknown command\): e2e4 
> O-O
< Error \(unknown command\): O-O
> Nf3
< Error \(unknown command\): Nf3
>  e2e4
< Error \(unknown command\):  e2e4
)"},
    {"pipedMateInForceModeIsNotAnnounced", R"(
> fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1
> a1a8
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"missingArgument", R"(
> level 40
< error: missing argument\.
)"},
    {"executeMissingFile", R"(
> execute nofile.txt
< error: could not find file "nofile\.txt"
)"},
    {"executeFile", R"(
> execute moves.txt
> perft 2
< Nodes searched: 600
)",
     Ending::QUIT, 0, AttackFiles::ALL, {{"moves.txt", "force\r\ne2e4\r\n"}}},
    // The start-up file runs first; "execute" inside it is ignored, and its last line
    // has no line end, so it is not run.
    {"startupFile", R"(
< Error \(unknown command\): bogus
! error: could not find file.*
< Nodes searched: 600
> perft 2
< Nodes searched: 600
)",
     Ending::QUIT, 0, AttackFiles::ALL,
     {{"Tamarind.rc", "force\r\nbogus\r\nexecute other.txt\r\ne2e4\nperft 2\nd2d4"}, {"other.txt", "new\n"}}},
    {"endOfInputQuits", R"(
> force
> perft 1
< Nodes searched: 20
)",
     Ending::END_OF_INPUT},
    // The engine runs from a copy in the work folder, so that its own folder lacks
    // the file too; every folder tried is named.
    {"missingAttackFile", R"(
< file error\.
< missing attack-table file AFRV; looked in: .* \(working directory\), .* \(the engine's folder\), .*
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_MISSING},
    // A table file that is not exactly one table is as fatal as a missing one: the
    // engine would otherwise play on with wrong moves.
    {"emptyAttackFile", R"(
< file error\.
< attack-table file .*/AFRH is too short: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_EMPTY},
    {"shortAttackFile", R"(
< file error\.
< attack-table file .*/AFBRD is too short: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_SHORT},
    {"overlongAttackFile", R"(
< file error\.
< attack-table file .*/AFRV is too long: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_LONG},
    // The console's own commands answer over a pipe too.
    {"help", R"(
> help
< Moves: .*
< Game: .*new.*force.*
< Engine: .*brain N.*default 12 = 64 MiB.*
)"},
    {"showBoard", R"(
> force
> e2e4
> d
<    a b c d e f g h
<  8 r n b q k b n r  8
<  4 \. \. \. \. P \. \. \.  4
< Black to move, castling KQkq
< FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> e1e2
> a8b8
> show
< FEN: 1r2k2r/8/8/8/8/8/4K3/R6R w k - 2 2
> board
< White to move, castling k
)"},
    {"forceModeMoves", R"(
> force
> e2e4
> e7e5
> e2e5
! move .*
< Illegal move:  e2-e5 
> perft 1
< Nodes searched: 29
)"},
    {"castlingAsKingMoves", R"(
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> e1g1
> e8c8
! Illegal move.*
> perft 1
< Nodes searched: 24
)"},
    {"castlingWithLetterO", R"(
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> o-o-o
> o-o
! Illegal move.*
> perft 1
< Nodes searched: 24
)"},
    {"enPassant", R"(
> fen 4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1
> d2d4
> e4d3
! Illegal move.*
> perft 1
< Nodes searched: 4
)"},
    {"promotions", R"(
> fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1
> a7a8
< Illegal move:  a7-a8 
> a7a8n
> e8d7
> perft 1
< Nodes searched: 7
> undo
> undo
> a7a8Q
> e8d7
> perft 1
< Nodes searched: 26
)"},
    {"undoAndRemove", R"(
> force
> e2e4
> e7e5
> g1f3
> remove
> perft 2
< Nodes searched: 600
> undo
> perft 2
< Nodes searched: 400
> undo
> perft 1
< Nodes searched: 20
)"},
    {"moveIsAnswered", R"(
> fen )" SCOTCH_BLACK R"(
> black
> easy
> sd 3
> e5d4
< move [a-h][1-8][a-h][1-8]
)"},
    {"goIsInterrupted", R"(
> fen )" ITALIAN_WHITE R"(
> post
> go
< @deep
> ?
~ move [a-h][1-8][a-h][1-8]
)"},
    {"analysisRestartsAfterMove", R"(
> fen )" ITALIAN_WHITE R"(
> post
> analyze
< @deep
> f1c4
~ \s+1\s+.*
> exit
> perft 1
< Nodes searched: 31
> undo
> perft 1
< Nodes searched: 27
)"},
    {"ponderAndTakeBack", R"(
> fen )" ITALIAN_WHITE R"(
> post
> ponder f1c4
< @deep
> perft 1
~ Nodes searched: 27
> ponder e2e5
< Illegal move:  e2-e5 
> ponder i9a1
< Illegal move: .*
> perft 1
< Nodes searched: 27
)"},
    // "st 1" lets the search run a whole second, so the statistics line appears, and
    // before the move is announced.
    {"statisticsAfterOwnSearch", R"(
> fen )" ITALIAN_WHITE R"(
> stat
> st 1
> easy
> go
< nodes searched = [0-9]+, speed = [0-9]+nps
~ move [a-h][1-8][a-h][1-8]
)"},
    {"mateAnnouncedOnceWithoutPondering", R"(
> fen )" BACK_RANK_MATE R"(
> easy
> go
< move a1a8
< 1-0 \{white mates\}
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"mateAnnouncedOnceByPondering", R"(
> fen )" BACK_RANK_MATE R"(
> hard
> go
< move a1a8
< 1-0 \{white mates\}
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"endOfInputStopsAnalysis", R"(
> fen )" ITALIAN_WHITE R"(
> post
> analyze
< @deep
|
)",
     Ending::EXITS_ALONE},
};

void prepareDirectory(const TempDir& dir, const ConversationCase& c) {
    dir.copyAttackFiles();
    if (c.attackFiles == AttackFiles::ONE_MISSING) std::remove((dir.path() + "/AFRV").c_str());
    if (c.attackFiles == AttackFiles::ONE_EMPTY) dir.write("AFRH", "");
    if (c.attackFiles == AttackFiles::ONE_SHORT) dir.write("AFBRD", std::string(131064, '\0'));
    if (c.attackFiles == AttackFiles::ONE_LONG) {
        std::ifstream whole(std::string(ATTACK_DIR) + "/AFRV", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        dir.write("AFRV", bytes + '\0');
    }
    for (const WorkFile& f : c.files) dir.write(f.name, f.text);
}

class ConversationTest : public ::testing::TestWithParam<ConversationCase> {};
TEST_P(ConversationTest, followsScript) {
    const ConversationCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    prepareDirectory(dir, c);
    std::string binary = TAMARIND_BINARY;
    if (c.attackFiles == AttackFiles::ONE_MISSING) {
        binary = dir.path() + "/tamarind";
        std::filesystem::copy_file(TAMARIND_BINARY, binary);
    }
    EngineProcess engine(binary, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;

    std::vector<std::regex> forbidden;
    std::istringstream script(c.script);
    std::string step;
    while (std::getline(script, step)) {
        if (step.empty()) continue;
        char op = step[0];
        std::string text = step.size() > 2 ? step.substr(2) : "";
        if (op == '>') {
            engine.send(text);
        } else if (op == '|') {
            engine.closeInput();
        } else if (op == '!') {
            forbidden.emplace_back(text);
        } else if (op == '<' || op == '~') {
            std::regex pattern(text == "@deep" ? DEEP_THINKING : text);
            std::string forbiddenLine;
            bool found = engine.expect(pattern, op == '~' ? PROMPT_SECONDS : WAIT_SECONDS, forbidden, forbiddenLine);
            ASSERT_TRUE(found) << "awaited: " << text << "\n" << engine.transcript();
            ASSERT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
            forbidden.clear();
        }
    }
    if (c.ending == Ending::QUIT) engine.send("quit");
    if (c.ending == Ending::END_OF_INPUT) engine.closeInput();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), c.exitStatus) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, ConversationTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
