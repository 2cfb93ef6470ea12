// UCI conversations with the real engine binary over pipes. Each case is a script:
//   > text     send the line (each \0 in it a NUL byte)
//   < regex    wait (up to 10 s) for a line matching the whole regex, skipping others
//   ~ regex    the same, but the line must come within one second (a prompt reply)
//   ! regex    no line matching it may appear before the next awaited line
//   |          close the engine's standard input
// Every script starts after the handshake's "uciok" (the handshake case checks it);
// a final "isready"/"readyok" proves that every line before it was handled, then the
// engine is sent "quit" (unless the script closed its input) and must exit with 0.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/pipeHarness.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

struct UciCase {
    const char* name;
    const char* script;
};

constexpr double WAIT_SECONDS = 10.0;
constexpr double PROMPT_SECONDS = 1.0;

#define DEEP_INFO R"(info depth ([3-9]|[1-9][0-9]) seldepth [0-9]+ score (cp|mate) -?[0-9]+( lowerbound| upperbound)? time [0-9]+ nodes [0-9]+ nps [0-9]+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+)"
#define BEST_MOVE R"(bestmove [a-h][1-8][a-h][1-8][nbrq]?( ponder [a-h][1-8][a-h][1-8][nbrq]?)?)"
// Off the book's lines, so that the engine searches.
#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
#define MATE_IN_ONE "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"
// A thousand nodes end within its first two depths.
#define KIWIPETE "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
// Rb7 or Ra7, then the other rook mates on the back rank.
#define MATE_IN_TWO "6k1/8/8/8/8/8/R7/1R4K1 w - - 0 1"
// The rook takes the queen, or the king steps aside.
#define HANGING_QUEEN "4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1"
#define MOVE_TEXT "[a-h][1-8][a-h][1-8][nbrq]?"

const UciCase CASES[] = {
    // The level's options refuse what is no value of theirs and clamp numbers; a level
    // plays a game's move on its clock, and analysis still searches deep.
    {"playLevelOptions", R"(
> setoption name UCI_LimitStrength value maybe
~ info string bad value for option UCI_LimitStrength
> setoption name UCI_Elo value strong
~ info string bad value for option UCI_Elo
> setoption name Skill Level value
~ info string bad value for option Skill Level
> setoption name UCI_LimitStrength value true
> setoption name UCI_Elo value 100
> position fen )" ITALIAN_WHITE R"(
> go wtime 3000 btime 3000 winc 100 binc 100
< )" BEST_MOVE R"(
> setoption name UCI_LimitStrength value false
> setoption name Skill Level value -3
> go movetime 200
< )" BEST_MOVE R"(
> go infinite
< )" DEEP_INFO R"(
> stop
< )" BEST_MOVE R"(
)"},
    {"handshakeAgainAndReady", R"(
> uci
< id name Tamarind [0-9.]+
< id author the Tamarind developers
< option name Hash type spin default 64 min 1 max 4096
< option name Clear Hash type button
< option name Ponder type check default true
< option name OwnBook type check default true
< option name Aggressiveness type spin default 128 min -100 max 128
< option name MultiPV type spin default 1 min 1 max 64
< option name UCI_Chess960 type check default false
< option name UCI_AnalyseMode type check default false
< option name Move Overhead type spin default 40 min 0 max 5000
< option name UCI_LimitStrength type check default false
< option name UCI_Elo type spin default 2000 min 800 max 2000
< option name Skill Level type spin default 20 min 0 max 20
< option name Threads type spin default 1 min 1 max 256
< uciok
> debug on
> debug off
> ucinewgame
> isready
~ readyok
)"},
    // Moves in UCI coordinates: castling as the king's move, promotions in lower case;
    // the leaf counts show the position each list leaves.
    {"positionMoves", R"(
> position startpos moves e2e4 e7e5
> go perft 1
< Nodes searched: 29
> position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8
> go perft 1
< Nodes searched: 24
> position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8q
> go perft 2
< Nodes searched: 125
> position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8n
> go perft 2
< Nodes searched: 45
)"},
    // UCI_Chess960: castling letters name their rooks (Shredder and X-FEN), castling is
    // the king taking its own rook, in and out, and the search never asks the book.
    // Switched off, the same texts are standard chess again.
    {"chess960", R"(
> setoption name UCI_Chess960 value true
> position fen 1r4kr/p6p/8/8/8/8/P6P/1R4KR w HBhb - 0 1 moves g1h1 b8d8
> go perft 1
< Nodes searched: 28
> position fen rkr5/ppp5/8/8/8/8/PPP5/RKR5 w KQkq - 0 1 moves b1c1
> go perft 1
< Nodes searched: 11
> position fen rkr5/ppp5/8/8/8/8/PPP5/RKR5 w Ca - 0 1
> go perft 1
< b1c1: 1
< Nodes searched: 12
> position fen rkr5/ppp5/8/8/8/8/PPP5/RKR5 w Ca - 0 1 moves b1a1
~ info string illegal move: b1a1
> position fen 5k2/8/8/8/8/8/8/4K2R w K - 0 1
> go perft 1
< e1h1: 1
> setoption name UCI_Chess960 value false
> position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1
~ info string illegal move: e1h1
> go perft 1
< e1g1: 1
)"},
    // A refused FEN keeps the previous position; an illegal move ends the list there.
    {"badPositions", R"(
> position startpos moves e2e4
> position fen 8/8/8/8/8/8/8/8 w - - 0 1
~ info string invalid FEN, position unchanged: .*
> position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1 moves e2e4
~ info string invalid FEN, position unchanged: .*
> position fen
~ info string invalid FEN, position unchanged: .*
> go perft 1
< Nodes searched: 20
> position startpos moves e2e4 e7e5 e9e4 g1f3
~ info string illegal move: e9e4
> go perft 1
< Nodes searched: 29
> position startpos moves e2e4 e7e5 e1g1
~ info string illegal move: e1g1
> position startpos moves e2e4 e7e5 g1f3 b8c6 a7a8q
~ info string illegal move: a7a8q
> go perft 1
< Nodes searched: 27
> position
~ info string position needs: .*
> position somewhere moves e2e4
~ info string position needs: .*
)"},
    {"unknownAndMalformedLines", R"(
> foo bar
~ info string unknown command: foo bar
> 
>    	  
> setoption
~ info string setoption needs: name NAME \[value VALUE\]
> setoption name Colour value red
~ info string unknown option: Colour
> setoption name Hash value lots
~ info string bad value for option Hash
> setoption name Hash value 99999
~ info string Hash 99999 is outside 1\.\.4096, it is set to 4096
> setoption name hash value 0
~ info string Hash 0 is outside 1\.\.4096, it is set to 1
> setoption name Hash value 1
! info string Hash .*
> setoption name Clear Hash
> setoption name OwnBook value false
> setoption name Aggressiveness value 99999999999999999999
~ info string Aggressiveness 99999999999999999999 is outside -100\.\.128, it is set to 128
> setoption name Threads value 1
> setoption name Threads value 4
! info string Threads .*
> setoption name Threads value 0
~ info string Threads 0 is outside 1\.\.256, it is set to 1
> setoption name Threads value 9999
~ info string Threads 9999 is outside 1\.\.256, it is set to 256
> setoption name Threads value many
~ info string bad value for option Threads
> setoption name Threads value 1
> go perft 0
~ info string perft needs a depth from 1 to 20
> go perft
~ info string perft needs a depth from 1 to 20
> go perft 99999999999999999999
~ info string perft needs a depth from 1 to 20
> stop
> ponderhit
> bench x
~ info string bench needs a depth from 1 to 32
)"},
    // The own book answers a game on the engine's clock; a fixed time, a depth, a node
    // count, analysis or a go without limits gets a search in the initial position too,
    // and so does every go while the interface says it analyses.
    {"bookOnlyForGamesOnAClock", R"(
> position startpos
> go depth 3
< info depth 3 .*
! bestmove.*
< )" BEST_MOVE R"(
> go nodes 30000
< info depth [2-9] .*
! bestmove.*
< )" BEST_MOVE R"(
> go mate 2
< info depth [2-9] .*
> stop
< )" BEST_MOVE R"(
> go infinite
< info depth [2-9] .*
> stop
< )" BEST_MOVE R"(
> go movetime 300
< info depth [2-9] .*
! bestmove.*
< )" BEST_MOVE R"(
> setoption name UCI_AnalyseMode value true
> go wtime 3000 btime 3000
< info depth [2-9] .*
! bestmove.*
< )" BEST_MOVE R"(
> setoption name UCI_AnalyseMode value false
> go wtime 60000 btime 60000
~ bestmove (e2e4|d2d4)
)"},
    // The move overhead takes a number of milliseconds. A node limit holds from the
    // first depths on: the last line counts the nodes.
    {"moveOverheadAndNodeLimit", R"(
> setoption name OwnBook value false
> setoption name Move Overhead value lots
~ info string bad value for option Move Overhead
> setoption name Move Overhead value 500
> setoption name move overhead value 99999
~ info string Move Overhead 99999 is outside 0\.\.5000, it is set to 5000
> position fen )" KIWIPETE R"(
! info string.*
> go nodes 1000
< info depth [0-9]+ seldepth [0-9]+ score .* nodes 1[0-9]{3} nps [0-9]+ hashfull .*
~ )" BEST_MOVE R"(
)"},
    {"searchToDepth", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go depth 4
< info depth 4 .*
! bestmove.*
< )" BEST_MOVE R"(
)"},
    // The side to move is mated or stalemated: no move to name.
    {"noLegalMove", R"(
> position fen 7k/8/8/8/8/8/8/K5QR b - - 0 1
> go wtime 1000 btime 1000
~ info depth 0 seldepth 0 score mate 0
~ bestmove 0000
> position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1
> go infinite
~ info depth 0 seldepth 0 score cp 0
! bestmove.*
> isready
~ readyok
> stop
~ bestmove 0000
)"},
    // isready is answered during the search without ending it; stop ends it at once.
    {"infiniteUntilStop", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go infinite
< )" DEEP_INFO R"(
> isready
! bestmove.*
~ readyok
! bestmove.*
< )" DEEP_INFO R"(
> stop
~ info .* hashfull [0-9]+ pv .*
~ )" BEST_MOVE R"(
)"},
    // A search that ends early (mate found) keeps its bestmove until stop.
    {"mateFoundWaitsForStop", R"(
> position fen )" MATE_IN_ONE R"(
> go infinite
< info depth [0-9]+ seldepth [0-9]+ score mate 1 .* pv a1a8
> isready
! bestmove.*
~ readyok
> stop
~ bestmove a1a8
)"},
    // ponderhit turns the ponder search into a timed one; the bestmove waits for it.
    {"ponderThenPonderHit", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go ponder wtime 20000 btime 20000 winc 100 binc 100
< )" DEEP_INFO R"(
> isready
! bestmove.*
~ readyok
> ponderhit
< )" BEST_MOVE R"(
> position fen )" MATE_IN_ONE R"(
> go ponder wtime 20000 btime 20000
< info .* score mate 1 .*
> isready
! bestmove.*
~ readyok
> ponderhit
~ bestmove a1a8
)"},
    {"timedSearches", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go wtime 3000 btime 3000 winc 100 binc 100
< )" BEST_MOVE R"(
> go movetime 500
< )" BEST_MOVE R"(
> go btime 500 wtime 500 movestogo 5
< )" BEST_MOVE R"(
> go nodes 5000
< )" BEST_MOVE R"(
> go wtime -200 btime 100
< )" BEST_MOVE R"(
> go depth 99999999999999999999 movetime 100
< )" BEST_MOVE R"(
> go wtime
~ info string go: wtime needs a number, ignored
> stop
~ )" BEST_MOVE R"(
)"},
    // Lines that are not for the search wait for its bestmove, then run in order.
    {"linesDuringSearchRunAfterIt", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go infinite
< )" DEEP_INFO R"(
> position startpos moves e2e4
> go perft 1
> stop
~ )" BEST_MOVE R"(
< Nodes searched: 20
)"},
    // Every completed depth gives each line, numbered best first.
    {"threeLines", R"(
> setoption name OwnBook value false
> setoption name MultiPV value 3
> position fen )" ITALIAN_WHITE R"(
> go depth 4
< info depth 4 seldepth [0-9]+ multipv 1 score cp -?[0-9]+ time [0-9]+ nodes [0-9]+ nps [0-9]+ pv( )" MOVE_TEXT R"()+
~ info depth 4 seldepth [0-9]+ multipv 2 score cp .*
~ info depth 4 seldepth [0-9]+ multipv 3 score cp .*
~ )" BEST_MOVE R"(
> setoption name MultiPV value 65
~ info string MultiPV 65 is outside 1\.\.64, it is set to 64
> setoption name MultiPV value many
~ info string bad value for option MultiPV
)"},
    // Only the allowed moves are searched, though taking the queen is far better.
    {"searchMovesExcludesTheBestMove", R"(
> setoption name OwnBook value false
> position fen )" HANGING_QUEEN R"(
> go depth 5 searchmoves e1f1 e9e9 d2d6 e1e2
~ info string searchmoves: e9e9 is no move, ignored
~ info string searchmoves: d2d6 is not legal here, ignored
! bestmove d2d5.*
< bestmove (e1f1|e1e2).*
> go depth 3 searchmoves d2d6
~ info string searchmoves: d2d6 is not legal here, ignored
~ info string searchmoves: no legal move named, all are searched
< bestmove d2d5.*
)"},
    // Each search is what its own command asks: the bench between two searches neither
    // takes the session's lines or threads nor leaves its own settings, and no
    // searchmoves list outlives its go.
    {"benchBetweenSearchesLeavesEachItsOwn", R"(
> setoption name OwnBook value false
> setoption name MultiPV value 2
> setoption name Threads value 3
> position fen )" HANGING_QUEEN R"(
> go depth 3 searchmoves e1f1 e1e2
< info depth 3 seldepth [0-9]+ multipv 2 .*
< bestmove (e1f1|e1e2).*
> bench 1
< Nodes searched: 3786
> position fen )" HANGING_QUEEN R"(
> go depth 3
< info depth 3 seldepth [0-9]+ multipv 2 .*
< bestmove d2d5.*
)"},
    // The mate is proven and reported in moves; the search ends by itself.
    {"mateInTwo", R"(
> position fen )" MATE_IN_TWO R"(
> go mate 2
< info depth [0-9]+ seldepth [0-9]+ score mate 2 time .* pv (b1b7 g8h8 a2a8|a2a7 g8f8 b1b8)
< bestmove (b1b7|a2a7).*
> go mate 1
< bestmove .*
)"},
    // A long search shows where it stands once a second, and each root move it starts.
    {"progressOfALongSearch", R"(
> setoption name OwnBook value false
> position fen )" ITALIAN_WHITE R"(
> go infinite
< info depth [0-9]+ seldepth [0-9]+ nodes [0-9]+ nps [0-9]+ hashfull [0-9]+ time [0-9]+
< info currmove )" MOVE_TEXT R"( currmovenumber [0-9]+
> stop
~ )" BEST_MOVE R"(
)"},
    // A rook up with one ply of the fifty moves left: every line is a draw.
    {"fiftyMoveRule", R"(
> position fen 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> d
< FEN: 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> go depth 5
! info depth .* score cp [1-9].*
< info depth 5 seldepth [0-9]+ score cp 0 .*
< )" BEST_MOVE R"(
> position fen 8/8/8/4k3/8/8/8/R3K3 w - - 98 80 moves a1a2
> d
< FEN: 8/8/8/4k3/8/8/R7/4K3 b - - 99 80
)"},
    {"evalAndBench", R"(
> position startpos
> eval
< score 0
> bench 1
< Nodes searched: [0-9]+
> go perft 2
< Nodes searched: 400
> position startpos moves e2e4
> d
< FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1
)"},
};

// Cases that end the engine themselves, without the final probe: it must exit cleanly.
struct EndingCase {
    const char* name;
    const char* script;
};

const EndingCase ENDING_CASES[] = {
    // Only a first "uci" starts UCI mode: an xboard interface may probe with a late one.
    {"lateUciIsUnknownToXboard", R"(
> xboard
> uci
< Error \(unknown command\): uci
> perft 1
< Nodes searched: 20
> quit
)"},
    {"quitDuringSearch", R"(
> position fen )" ITALIAN_WHITE R"(
> setoption name OwnBook value false
> go infinite
< )" DEEP_INFO R"(
> quit
)"},
    {"endOfInputDuringSearch", R"(
> position fen )" ITALIAN_WHITE R"(
> setoption name OwnBook value false
> go infinite
< )" DEEP_INFO R"(
|
)"},
};

// Runs script lines against the engine; false (with the reason in failure) at the
// first awaited line that does not come or a forbidden line that does.
bool followScript(EngineProcess& engine, const char* script, std::string& failure) {
    std::vector<std::regex> forbidden;
    std::istringstream lines(script);
    std::string step;
    while (std::getline(lines, step)) {
        if (step.empty()) continue;
        const char op = step[0];
        const std::string text = step.size() > 2 ? step.substr(2) : "";
        if (op == '>') {
            engine.send(protocolTest::withNulBytes(text));
        } else if (op == '|') {
            engine.closeInput();
        } else if (op == '!') {
            forbidden.emplace_back(text);
        } else if (op == '<' || op == '~') {
            std::string forbiddenLine;
            if (!engine.expect(std::regex(text), op == '~' ? PROMPT_SECONDS : WAIT_SECONDS, forbidden, forbiddenLine)) {
                failure = "awaited: " + text;
                return false;
            }
            if (!forbiddenLine.empty()) {
                failure = "unexpected: " + forbiddenLine;
                return false;
            }
            forbidden.clear();
        }
    }
    return true;
}

// The engine started in UCI mode in a fresh folder with its attack files.
bool startUci(EngineProcess& engine) {
    std::string unused;
    engine.send("uci");
    return engine.expect(std::regex("uciok"), WAIT_SECONDS, {}, unused);
}

class UciConversationTest : public ::testing::TestWithParam<UciCase> {};
TEST_P(UciConversationTest, followsScript) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    ASSERT_TRUE(startUci(engine)) << engine.transcript();
    std::string failure;
    ASSERT_TRUE(followScript(engine, GetParam().script, failure)) << failure << "\n" << engine.transcript();
    ASSERT_TRUE(followScript(engine, "> isready\n< readyok\n", failure)) << failure << "\n" << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, UciConversationTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The info lines received since the transcript had `from` characters, without their
// clock readings (time, nps), which differ from run to run.
std::vector<std::string> infoLinesSince(const std::string& transcript, std::size_t from) {
    static const std::regex clockFields(" (time|nps) [0-9]+");
    std::vector<std::string> lines;
    std::istringstream in(transcript.substr(from));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("< info depth", 0) == 0) lines.push_back(std::regex_replace(line, clockFields, ""));
    }
    return lines;
}

// With MultiPV back at 1 a search prints exactly what it printed before any other
// value was set: no line numbers, the same lines.
TEST(UciMultiPvTest, oneLineAfterSeveralPrintsAsBefore) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    ASSERT_TRUE(startUci(engine)) << engine.transcript();
    const char* const search = "> ucinewgame\n> position fen " ITALIAN_WHITE "\n> go depth 5\n< " BEST_MOVE "\n";
    std::string failure;
    const std::size_t firstStart = engine.transcript().size();
    ASSERT_TRUE(followScript(engine, "> setoption name OwnBook value false\n", failure)) << failure;
    ASSERT_TRUE(followScript(engine, search, failure)) << failure << "\n" << engine.transcript();
    const std::vector<std::string> first = infoLinesSince(engine.transcript(), firstStart);
    ASSERT_TRUE(followScript(engine, "> setoption name MultiPV value 4\n", failure)) << failure;
    ASSERT_TRUE(followScript(engine, search, failure)) << failure << "\n" << engine.transcript();
    const std::size_t againStart = engine.transcript().size();
    ASSERT_TRUE(followScript(engine, "> setoption name MultiPV value 1\n", failure)) << failure;
    ASSERT_TRUE(followScript(engine, search, failure)) << failure << "\n" << engine.transcript();
    const std::vector<std::string> again = infoLinesSince(engine.transcript(), againStart);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again) << engine.transcript();
    for (const std::string& line : first) EXPECT_EQ(line.find("multipv"), std::string::npos) << line;
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

// The level's options at their full-strength values search and print exactly what
// the engine does without them.
TEST(UciPlayLevelTest, fullStrengthSettingsPrintAsWithout) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    ASSERT_TRUE(startUci(engine)) << engine.transcript();
    const char* const search = "> ucinewgame\n> position fen " ITALIAN_WHITE "\n> go depth 6\n< " BEST_MOVE "\n";
    std::string failure;
    ASSERT_TRUE(followScript(engine, "> setoption name OwnBook value false\n", failure)) << failure;
    const std::size_t firstStart = engine.transcript().size();
    ASSERT_TRUE(followScript(engine, search, failure)) << failure << "\n" << engine.transcript();
    const std::vector<std::string> first = infoLinesSince(engine.transcript(), firstStart);
    const char* const fullStrength =
        "> setoption name UCI_LimitStrength value true\n> setoption name UCI_Elo value 2000\n"
        "> setoption name Skill Level value 20\n";
    ASSERT_TRUE(followScript(engine, fullStrength, failure)) << failure;
    const std::size_t againStart = engine.transcript().size();
    ASSERT_TRUE(followScript(engine, search, failure)) << failure << "\n" << engine.transcript();
    const std::vector<std::string> again = infoLinesSince(engine.transcript(), againStart);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again) << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

// The start-up file runs first; then the first line of standard input that is not
// blank or a comment chooses the protocol. A start-up file that quits ends the
// engine before any line is read.
struct StartCase {
    const char* name;
    const char* startupFile;  // nullptr: none
    const char* script;
};

const StartCase START_CASES[] = {
    {"uciAfterBlankLinesAndAComment", nullptr, R"(
> 
> ; an interface's comment
> uci
< uciok
> quit
)"},
    // A NUL byte is a blank in the first line as in every other.
    {"uciAfterANulByte", nullptr, R"(
> \0uci
< uciok
> \0isready
< readyok
> quit
)"},
    {"uciAfterTheStartupFile", "sd 3\nbogus\n", R"(
< Error \(unknown command\): bogus
> uci
< uciok
> position startpos
> go depth 1
< bestmove .*
> quit
)"},
    {"xboardAfterTheStartupFile", "bogus\n", R"(
< Error \(unknown command\): bogus
> protover 2
< feature done=1
> uci
< Error \(unknown command\): uci
> quit
)"},
    {"startupFileQuits", "quit\n", ""},  // exits with its input still open
};

class UciStartTest : public ::testing::TestWithParam<StartCase> {};
TEST_P(UciStartTest, theFirstCommandChoosesTheProtocol) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    if (GetParam().startupFile != nullptr) dir.write("Tamarind.rc", GetParam().startupFile);
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    std::string failure;
    ASSERT_TRUE(followScript(engine, GetParam().script, failure)) << failure << "\n" << engine.transcript();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, UciStartTest, ::testing::ValuesIn(START_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

class UciEndingTest : public ::testing::TestWithParam<EndingCase> {};
TEST_P(UciEndingTest, exitsCleanly) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    // The xboard cases begin with their own first command.
    if (std::string(GetParam().name).find("Xboard") == std::string::npos) {
        ASSERT_TRUE(startUci(engine)) << engine.transcript();
    }
    std::string failure;
    ASSERT_TRUE(followScript(engine, GetParam().script, failure)) << failure << "\n" << engine.transcript();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, UciEndingTest, ::testing::ValuesIn(ENDING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
