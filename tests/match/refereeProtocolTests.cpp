// The referee's side of the protocols: the engine lines it reads (xboard features, UCI
// bestmove and info), the commands it writes (level, st, go, edit set-up), and the
// faults it must catch, shown by small scripted engines that each commit one.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "protocol/pipeHarness.h"
#include "referee.h"

namespace {

using matchTest::Ending;
using matchTest::Protocol;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The expected pairs are compared as a vector, so their order in the line counts. An empty list
// means the line must yield nothing, even when it holds text like ping=1.
struct FeatureCase {
    const char* name;
    const char* line;
    Pairs pairs;
};

const FeatureCase FEATURE_CASES[] = {
    {"declaration",
     "feature myname=\"Tamarind 1.2.0\" ping=1 setboard=1 usermove=1 time=1 sigint=0 done=1",
     {{"myname", "Tamarind 1.2.0"}, {"ping", "1"}, {"setboard", "1"}, {"usermove", "1"}, {"time", "1"},
      {"sigint", "0"}, {"done", "1"}}},
    // What looks like a pair inside quotes belongs to the quoted value.
    {"pairsInsideQuotes", "feature option=\"Claim draw after -spin 50 0 200 x=1\" done=0",
     {{"option", "Claim draw after -spin 50 0 200 x=1"}, {"done", "0"}}},
    {"emptyQuotes", "feature myname=\"\" done=1", {{"myname", ""}, {"done", "1"}}},
    {"notAFeatureLine", "tellics say ping=1", {}},
};

// GoogleTest finds this overload by argument type and prints the case name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const FeatureCase& c, std::ostream* out) { *out << c.name; }

class FeatureLineTest : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureLineTest, givesEachPairWithQuotesRemoved) {
    EXPECT_EQ(matchTest::parseFeatures(GetParam().line), GetParam().pairs);
}

// The names become part of the test names, so each must be unique within its table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Referee, FeatureLineTest, ::testing::ValuesIn(FEATURE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The fields move and ponder are compared only when wellFormed is true; an empty ponder then means
// that the line offered none.
struct BestMoveCase {
    const char* line;
    bool wellFormed;
    const char* move;
    const char* ponder;
};

// A trailing space is harmless, but the word ponder needs exactly one move after it: none, or two
// as in "ponder e7e5 e1e2", spoils the whole line. "(none)" is refused because it is not a move,
// and "bestmoves" because the keyword must match as a whole word.
constexpr BestMoveCase BEST_MOVE_CASES[] = {
    {"bestmove e2e4", true, "e2e4", ""},
    {"bestmove e7e8q ponder d1d8", true, "e7e8q", "d1d8"},
    {"bestmove e1g1 ", true, "e1g1", ""},
    {"bestmove", false, "", ""},
    {"bestmove (none)", false, "", ""},
    {"bestmove e2e4 ponder", false, "", ""},
    {"bestmove e2e4 ponder e7e5 e1e2", false, "", ""},
    {"bestmove e2e4 e7e5", false, "", ""},
    {"bestmoves e2e4", false, "", ""},
};

TEST(Referee, readsBestMoveLines) {
    for (const BestMoveCase& c : BEST_MOVE_CASES) {
        // A fresh result for each line keeps a ponder move of an earlier case from passing as the
        // answer to a later one.
        matchTest::BestMove best;
        ASSERT_EQ(matchTest::parseBestMove(c.line, best), c.wellFormed) << c.line;
        // What a refused line leaves in the result is not part of the contract, so it is not
        // compared.
        if (!c.wellFormed) continue;
        EXPECT_EQ(best.move, c.move) << c.line;
        EXPECT_EQ(best.ponder, c.ponder) << c.line;
    }
}

// A depth of -1 stands for a line that gives no depth. The score is in centipawns, or in moves to
// mate when mate is set, with the sign kept: "mate -2" gives -2.
struct InfoCase {
    const char* line;
    bool wellFormed;
    int depth;
    bool mate;
    int score;
    std::vector<std::string> pv;
};

// The pv ends at the next keyword, so "pv e2e4 nodes 20" holds one move, and everything after
// "string" is free text that is not parsed. A bound word after the score is accepted. An unknown
// keyword such as speed, a missing value, or a pv entry that is no coordinate move such as 0-0
// makes the line malformed.
const InfoCase INFO_CASES[] = {
    {"info depth 9 seldepth 12 multipv 1 score cp -40 upperbound nodes 14184 nps 147750 hashfull 3 tbhits 0 "
     "time 96 pv c7c5 g1f3",
     true, 9, false, -40, {"c7c5", "g1f3"}},
    {"info depth 3 score mate -2 time 5 nodes 300 pv e1d1 h2h1q", true, 3, true, -2, {"e1d1", "h2h1q"}},
    {"info currmove e2e4 currmovenumber 1", true, -1, false, 0, {}},
    {"info string depth x score nonsense", true, -1, false, 0, {}},
    {"info depth 4 pv e2e4 nodes 20", true, 4, false, 0, {"e2e4"}},
    {"info depth x", false, 0, false, 0, {}},
    {"info depth", false, 0, false, 0, {}},
    {"info score 35", false, 0, false, 0, {}},
    {"info score cp", false, 0, false, 0, {}},
    {"info depth 5 pv", false, 0, false, 0, {}},
    {"info depth 5 pv e2e4 0-0", false, 0, false, 0, {}},
    {"info depth 5 speed 3", false, 0, false, 0, {}},
};

TEST(Referee, readsInfoLines) {
    for (const InfoCase& c : INFO_CASES) {
        matchTest::UciInfo info;
        ASSERT_EQ(matchTest::parseInfo(c.line, info), c.wellFormed) << c.line;
        if (!c.wellFormed) continue;
        EXPECT_EQ(info.depth, c.depth) << c.line;
        EXPECT_EQ(info.mateScore, c.mate) << c.line;
        EXPECT_EQ(info.score, c.score) << c.line;
        EXPECT_EQ(info.pv, c.pv) << c.line;
    }
}

// Each control is written twice: once as the xboard command sent for set-up, once as the UCI go
// command.
struct TimeCommandCase {
    matchTest::TimeControl tc;
    const char* level;
    const char* go;  // with White at 9900 ms, Black at -20 ms and two moves to go in a session
};

// The level command has whole seconds only: 90500 ms becomes 1:30 with the half second dropped,
// while 400 ms becomes 0:01 and not a base time of zero. Full minutes are written without seconds,
// so 60000 ms is 1. Increments keep their fraction, 1500 ms being 1.5. A fixed time per move takes
// the place of all clock fields in both protocols.
const TimeCommandCase TIME_COMMAND_CASES[] = {
    {{.baseMs = 60000}, "level 0 1 0", "go wtime 9900 btime 0 winc 0 binc 0"},
    {{.baseMs = 10000, .incrementMs = 100}, "level 0 0:10 0.1", "go wtime 9900 btime 0 winc 100 binc 100"},
    {{.baseMs = 90500, .incrementMs = 1500}, "level 0 1:30 1.5", "go wtime 9900 btime 0 winc 1500 binc 1500"},
    {{.baseMs = 300000, .incrementMs = 3000, .movesPerSession = 40}, "level 40 5 3",
     "go wtime 9900 btime 0 winc 3000 binc 3000 movestogo 2"},
    {{.baseMs = 400}, "level 0 0:01 0", "go wtime 9900 btime 0 winc 0 binc 0"},
    {{.moveTimeMs = 500}, "st 0.5", "go movetime 500"},
};

TEST(Referee, writesTimeControlsInEachProtocol) {
    for (const TimeCommandCase& c : TIME_COMMAND_CASES) {
        EXPECT_EQ(matchTest::levelCommand(c.tc), c.level);
        // Black's -20 ms must come out as btime 0, since an overdrawn clock is not sent as a
        // negative number. The last argument is the count of moves left in the session; with 0 no
        // movestogo is written.
        EXPECT_EQ(matchTest::uciGoCommand(c.tc, 9900, -20, c.tc.movesPerSession > 0 ? 2 : 0), c.go);
    }
}

// When expressible is false the command list must stay empty, so that no half-finished set-up can
// be sent.
struct EditCase {
    const char* name;
    const char* fen;
    bool expressible;
    std::vector<std::string> commands;
};

// The hash sign clears the board, White's pieces follow from a1 upwards, c switches to Black's,
// and the dot leaves edit mode. Edit mode carries no castling rights, so a position fits only if
// its rights are those the king and rook squares suggest: Kq with all four rooks at home does not,
// nor does K without a rook on h1. An en passant square counts only if a pawn can capture there:
// with a black pawn on d4 the position is refused, without it the square is dropped.
const EditCase EDIT_CASES[] = {
    // Black to move needs a move played before edit mode.
    {"blackToMove", "4k3/8/8/8/8/8/4P3/R3K3 b Q - 0 1", true,
     {"a2a3", "edit", "#", "Ra1", "Ke1", "Pe2", "c", "Ke8", "."}},
    {"whiteToMove", "4k2r/8/8/8/8/8/8/4K3 w k - 0 1", true, {"edit", "#", "Ke1", "c", "Ke8", "Rh8", "."}},
    {"rightGivenUp", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", false, {}},
    {"rightWithoutRook", "4k3/8/8/8/8/8/8/4K3 w K - 0 1", false, {}},
    {"enPassantPossible", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", false, {}},
    {"enPassantSquareWithoutCapture", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", true,
     {"a2a3", "edit", "#", "Ke1", "Pe4", "c", "Ke8", "."}},
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditSetUpTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditSetUpTest, givesThePositionOrSaysWhyNot) {
    matchTest::RefBoard b;
    ASSERT_TRUE(matchTest::readFen(GetParam().fen, b));
    std::vector<std::string> commands;
    std::string why;
    EXPECT_EQ(matchTest::editCommands(b, commands, why), GetParam().expressible) << why;
    EXPECT_EQ(commands, GetParam().commands);
    // The reason must be given exactly when the position is refused; a leftover text after success
    // fails too.
    EXPECT_EQ(why.empty(), GetParam().expressible);
}

INSTANTIATE_TEST_SUITE_P(Referee, EditSetUpTest, ::testing::ValuesIn(EDIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A scripted engine for White that commits one fault when first asked to move, against
// a scripted Black that never has to move. Each game ends on White's first move.
struct FaultCase {
    const char* name;
    Protocol protocol;
    bool judged;
    const char* features;  // its answer to "protover 2"
    const char* onGo;      // shell commands run on "go"
    Ending ending;
    bool violation;  // a loss on time is one only for a judged engine
};

// The single quotes are for the shell, which runs this string as a command inside the script.
constexpr const char* FEATURES = "echo 'feature ping=1 setboard=1 usermove=1 done=1'";

// The two e2e4 answers in the ponder and pv cases are legal as a first move but not as the next
// one, since e2 is then empty. A colon is the shell's no-op, so that engine says nothing at all.
// The engine with done=0 never sends done=1 and so stalls in the handshake, before its move is
// ever asked for.
constexpr FaultCase FAULT_CASES[] = {
    {"uciIllegalMove", Protocol::UCI, false, FEATURES, "echo 'bestmove e2e5'", Ending::ILLEGAL_MOVE, true},
    {"uciIllegalPonderMove", Protocol::UCI, true, FEATURES, "echo 'bestmove e2e4 ponder e2e4'",
     Ending::PROTOCOL_ERROR, true},
    {"uciIllegalPvMove", Protocol::UCI, true, FEATURES,
     "echo 'info depth 2 score cp 10 pv e2e4 e2e4'; echo 'bestmove e2e4'", Ending::PROTOCOL_ERROR, true},
    {"uciSilent", Protocol::UCI, false, FEATURES, ":", Ending::STALL, true},
    {"uciLate", Protocol::UCI, false, FEATURES, "sleep 1; echo 'bestmove e2e4'", Ending::TIME_FORFEIT, false},
    {"uciLateJudged", Protocol::UCI, true, FEATURES, "sleep 1; echo 'bestmove e2e4'", Ending::TIME_FORFEIT, true},
    {"uciCrash", Protocol::UCI, false, FEATURES, "exit 3", Ending::CRASH, true},
    {"xboardIllegalMove", Protocol::XBOARD_V2, false, FEATURES, "echo 'move e1e2'", Ending::ILLEGAL_MOVE, true},
    {"xboardNoDone", Protocol::XBOARD_V2, false, "echo 'feature ping=1 done=0'", "echo 'move e2e4'",
     Ending::STALL, true},
    {"xboardFalseClaim", Protocol::XBOARD_V1, true, FEATURES, "echo '1-0 {White mates}'", Ending::FALSE_CLAIM,
     true},
    {"xboardErrorLine", Protocol::XBOARD_V1, true, FEATURES, "echo 'Error (unknown command): go'",
     Ending::PROTOCOL_ERROR, true},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// Builds a shell script that answers both protocols from one loop over its input. Lines without a
// branch, such as position or level, are ignored. The pattern go* takes the bare xboard go as well
// as the UCI form with clock times, and the ping branch strips the prefix so that "ping 7" gets
// "pong 7". Both arguments are pasted in as shell code, so they must be complete commands.
std::string fakeEngine(const char* features, const char* onGo) {
    return std::string("while read -r line; do\n"
                       "  case \"$line\" in\n"
                       "    uci) echo 'id name fake'; echo uciok ;;\n"
                       "    isready) echo readyok ;;\n"
                       "    'protover 2') ") +
           features +
           " ;;\n"
           "    'ping '*) echo \"pong ${line#ping }\" ;;\n"
           "    quit) exit 0 ;;\n"
           "    go*) " +
           onGo +
           " ;;\n"
           "  esac\n"
           "done\n";
}

// The script must already lie in dir as name plus ".sh". It is passed to the shell as an argument,
// so it needs no execute permission.
matchTest::EngineConfig scriptedEngine(const protocolTest::TempDir& dir, const std::string& name, Protocol protocol,
                                     bool judged) {
    matchTest::EngineConfig e;
    e.name = name;
    e.binary = "/bin/sh";
    e.args = {(std::filesystem::path(dir.path()) / (name + ".sh")).string()};
    e.protocol = protocol;
    e.judged = judged;
    return e;
}

class RefereeFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RefereeFaultTest, endsTheGameAgainstTheFaultySide) {
    const FaultCase& c = GetParam();
    // The directory must outlive the game, because the shells read their scripts from it.
    protocolTest::TempDir dir;
    dir.write("white.sh", fakeEngine(c.features, c.onGo));
    dir.write("black.sh", fakeEngine(FEATURES, "echo 'bestmove e7e5'"));
    matchTest::GameSettings s;
    s.players[matchTest::WHITE] = scriptedEngine(dir, "white", c.protocol, c.judged);
    s.players[matchTest::BLACK] = scriptedEngine(dir, "black", Protocol::UCI, false);
    // These limits separate the endings: a sleep of 1 s overruns 100 ms plus the 50 ms margin but
    // ends before the 2 s hang limit, so it is a loss on time and not a stall.
    s.timeControl = {.baseMs = 100};
    s.marginMs = 50;
    s.handshakeSeconds = 1;
    s.hangSeconds = 2;
    const matchTest::GameRecord g = matchTest::playGame(s);

    EXPECT_EQ(g.ending, c.ending) << matchTest::summary(g) << g.transcript;
    EXPECT_EQ(g.faultySide, matchTest::WHITE) << g.transcript;
    EXPECT_EQ(!g.violations.empty(), c.violation) << matchTest::summary(g);
    // The move of the faulty turn is not counted, even where it is legal in itself, as e2e4 is
    // with an illegal ponder move or after the flag has fallen.
    EXPECT_EQ(g.plies, 0);
}

INSTANTIATE_TEST_SUITE_P(Referee, RefereeFaultTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The fifty-move rule ends the game with the judged engine's own move: protocol 2 must
// claim it, version 1 keeps the replies it always had and need not.
TEST(Referee, asksTheFiftyMoveClaimOfProtocolTwoOnly) {
    for (const Protocol protocol : {Protocol::XBOARD_V1, Protocol::XBOARD_V2}) {
        protocolTest::TempDir dir;
        dir.write("white.sh", fakeEngine(FEATURES, "echo 'move a1a2'"));
        dir.write("black.sh", fakeEngine(FEATURES, "echo 'bestmove e6e7'"));
        matchTest::GameSettings s;
        s.players[matchTest::WHITE] = scriptedEngine(dir, "white", protocol, true);
        s.players[matchTest::BLACK] = scriptedEngine(dir, "black", Protocol::UCI, false);
        // The half-move clock stands at 99, so the quiet a1a2 brings it to 100 and ends the game
        // before Black is asked to move.
        s.startFen = "8/8/4k3/8/8/3K4/8/R7 w - - 99 80";
        s.timeControl = {.baseMs = 2000};
        s.handshakeSeconds = 1;
        s.hangSeconds = 2;
        const matchTest::GameRecord g = matchTest::playGame(s);
        EXPECT_EQ(g.plies, 1) << matchTest::summary(g) << g.transcript;
        // Protocol 2 must show a violation here because the script sends its move without a claim;
        // the same reply under version 1 must show none.
        EXPECT_EQ(g.violations.empty(), protocol == Protocol::XBOARD_V1) << matchTest::summary(g) << g.transcript;
    }
}

}  // namespace
