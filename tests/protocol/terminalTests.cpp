// A person at a terminal: the engine on a pseudo-terminal as its standard input and
// output, moves typed in standard algebraic notation, each case checked by the FEN
// that "d" prints after its lines.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

struct TypedCase {
    const char* name;
    std::vector<std::string> lines;  // typed after "force"
    const char* fen;                 // what "d" shows afterwards
    const char* reply = "";          // a line that must appear before it, "" for none
};

#define START_FEN "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

const TypedCase CASES[] = {
    {"pieceMove", {"Nf3"}, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1"},
    {"pawnCapture", {"e4", "d5", "exd5"}, "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2"},
    {"blanksAroundMoves", {"  e4 ", "\te5\t", "e2e4 "}, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
     "Illegal move:  e2-e4 "},
    {"castlingBothWings", {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "0-0-0"},
     "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2"},
    {"promotionWithCheck", {"fen 7k/4P3/8/8/8/8/8/K7 w - - 0 1", "e8=Q+"}, "4Q2k/8/8/8/8/8/8/K7 b - - 0 1"},
    {"ambiguousPiece", {"fen 4k3/8/8/8/8/R6R/8/4K3 w - - 0 1", "Rd3"}, "4k3/8/8/8/8/R6R/8/4K3 w - - 0 1",
     "Illegal move: Rd3"},
    {"disambiguatedPiece", {"fen 4k3/8/8/8/8/R6R/8/4K3 w - - 0 1", "Rhd3"}, "4k3/8/8/8/8/R2R4/8/4K3 b - - 1 1"},
    {"illegalPieceMove", {"Nf6"}, START_FEN, "Illegal move: Nf6"},
    {"castlingWithoutRight", {"fen r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", "O-O"}, "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1",
     "Illegal move: O-O"},
    {"coordinatesStillWork", {"e2e4", "o-o"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
     "Illegal move:  e8-g8 "},
    {"wordIsNoMove", {"hello"}, START_FEN, "Error (unknown command): hello"},
    {"typedMateIsAnnounced", {"fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "Ra8#"}, "R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1",
     "1-0 {white mates}"},
    {"typedStalemateIsAnnounced", {"fen 7k/8/8/8/8/8/5Q2/K7 w - - 0 1", "Qf7"}, "7k/5Q2/8/8/8/8/8/K7 b - - 1 1",
     "1/2-1/2 {stalemate}"},
    {"typedHundredthPlyIsClaimed", {"fen 8/8/8/4k3/8/8/8/R3K3 w - - 99 80", "Ra2"}, "8/8/8/4k3/8/8/R7/4K3 b - - 100 80",
     "1/2-1/2 {50 move rule}"},
    {"typedCaptureOfTheLastRookIsClaimed", {"fen 8/8/8/4k3/8/2N5/8/1r2K3 w - - 0 1", "Nxb1"},
     "8/8/8/4k3/8/8/8/1N2K3 b - - 0 1", "1/2-1/2 {insufficient material}"},
};

// The engine on a pseudo-terminal, its working directory the build folder.
class TerminalEngine {
public:
    TerminalEngine() {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(ATTACK_DIR) != 0) _exit(127);
            execl(TAMARIND_BINARY, "tamarind", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalEngine() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }
    TerminalEngine(const TerminalEngine&) = delete;
    TerminalEngine& operator=(const TerminalEngine&) = delete;

    bool running() const { return pid_ > 0; }
    void type(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads until text appears in what the engine printed; false after the seconds.
    bool awaitText(const std::string& text, int seconds = 10) {
        const std::int64_t deadline = platform::monotonicMilliseconds() + std::int64_t{1000} * seconds;
        while (output_.find(text, searchedUpTo_) == std::string::npos) {
            const std::int64_t left = deadline - platform::monotonicMilliseconds();
            if (left <= 0) return false;
            pollfd request{terminal_, POLLIN, 0};
            if (poll(&request, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(terminal_, buffer, sizeof buffer);
            if (got <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(got));
        }
        searchedUpTo_ = output_.find(text, searchedUpTo_) + text.size();
        return true;
    }
    const std::string& output() const { return output_; }

private:
    int terminal_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    std::size_t searchedUpTo_ = 0;
};

// Keys pressed before start-up ends are dropped on purpose: "help" is typed until
// it is answered, so that the lines after it all count.
bool awaitStartUp(TerminalEngine& engine) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        engine.type("help");
        if (engine.awaitText("\nMoves: ", 1)) return true;
    }
    return false;
}

class TypedMoveTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedMoveTest, leavesPosition) {
    const TypedCase& c = GetParam();
    TerminalEngine engine;
    ASSERT_TRUE(engine.running());
    ASSERT_TRUE(awaitStartUp(engine)) << engine.output();
    engine.type("force");
    for (const std::string& line : c.lines) engine.type(line);
    engine.type("d");
    // The terminal echoes what is typed, so a reply is looked for on its own line.
    if (c.reply[0] != '\0') {
        EXPECT_TRUE(engine.awaitText(std::string("\n") + c.reply + "\r\n")) << engine.output();
    }
    EXPECT_TRUE(engine.awaitText(std::string("FEN: ") + c.fen + "\r\n")) << engine.output();
    engine.type("quit");
}

INSTANTIATE_TEST_SUITE_P(Terminal, TypedMoveTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// While the engine thinks, a person's d, help, hint, post and nopost are answered
// and the search goes on; any other line makes it move at once. Once it has moved,
// hint answers too.
TEST(TypedDuringSearchTest, answersWithoutEndingTheSearch) {
    TerminalEngine engine;
    ASSERT_TRUE(engine.running());
    ASSERT_TRUE(awaitStartUp(engine)) << engine.output();
    const std::string italian = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 1";
    for (const char* line : {"easy", "st 60"}) engine.type(line);
    engine.type("fen " + italian);
    engine.type("go");
    // The board is the position searched, not one somewhere in the search's tree.
    engine.type("d");
    EXPECT_TRUE(engine.awaitText("FEN: " + italian + "\r\n")) << engine.output();
    engine.type("help");
    EXPECT_TRUE(engine.awaitText("\nMoves: ")) << engine.output();
    engine.type("hint");
    EXPECT_TRUE(engine.awaitText("\nHint: ")) << engine.output();
    engine.type("post");
    engine.type("nopost");
    engine.type("show");
    EXPECT_TRUE(engine.awaitText("FEN: " + italian + "\r\n")) << engine.output();
    EXPECT_EQ(engine.output().find("\nmove "), std::string::npos) << engine.output();
    engine.type("?");
    EXPECT_TRUE(engine.awaitText("\nmove ")) << engine.output();
    engine.type("hint");
    EXPECT_TRUE(engine.awaitText("\nHint: ")) << engine.output();
    engine.type("quit");
}

}  // namespace
