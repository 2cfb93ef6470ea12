// The shared harness. The engine's globals outlive each input, so every target
// starts its input from startFreshGame and never relies on what an earlier input left.
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attackTables.h"
#include "board/boardCheck.h"
#include "board/position.h"
#include "board/random.h"
#include "eval/evaluate.h"
#include "game/newGame.h"
#include "game/session.h"
#include "game/think.h"
#include "movegen/perft.h"
#include "platform/process.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/settings.h"
#include "protocol/startup.h"
#include "search/hashTable.h"
#include "search/timeControl.h"

// A fuzzing run without the engine's invariant checks would miss the faults they
// catch: the fuzz build keeps them on in every build type.
#ifdef NDEBUG
#error "the fuzz targets are built with the engine's asserts on (no NDEBUG)"
#endif

namespace fuzz {

namespace {

constexpr int START_BRAIN = 1;  // the table size of start-up

bool started = false;

}  // namespace

void startEngine() {
    if (started) return;
    started = true;
    // The engine looks for its attack-table files itself; the build folder holds them.
    setenv("TAMARIND_DATA_DIR", ATTACK_DIR, 1);
    protocol::initialiseEngine(true, board::FIXED_SEED);
    // The engine ignores interrupts from its interface's terminal; a fuzzing run must
    // still stop on Ctrl-C and write its summary.
    platform::restoreInterrupt();
    const char* show = std::getenv("TAMARIND_FUZZ_OUTPUT");
    if (show == nullptr || std::strcmp(show, "1") != 0) {
        // Millions of unbuffered writes would cost more than the engine's own work.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) fail("cannot open /dev/null", "");
        static char outputBuffer[1 << 16];
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    }
}

void startFreshGame() {
    startEngine();
    std::clearerr(stdout);
    if (protocol::commandFile != nullptr) {
        std::fclose(protocol::commandFile);
        protocol::commandFile = nullptr;
    }
    if (search::table.sizeLog != search::hashSizeLogFor(START_BRAIN)) search::setHashSize(START_BRAIN);
    protocol::resetSession();
    search::hashClear();
    game::sessionSettings.limits.pollingEnabled = false;
}

int textFromInput(const std::uint8_t* data, std::size_t size, char* text, int capacity) {
    int length = 0;
    while (static_cast<std::size_t>(length) < size && length < capacity - 1 && data[length] != 0) {
        text[length] = static_cast<char>(data[length]);
        ++length;
    }
    text[length] = '\0';
    return length;
}

int forEachLine(const std::uint8_t* data, std::size_t size, int lineLimit, void (*line)(const char* text)) {
    int count = 0;
    std::size_t at = 0;
    while (at < size && count < lineLimit) {
        std::size_t end = at;
        while (end < size && data[end] != '\n') ++end;
        char text[LINE_TEXT_SIZE];
        textFromInput(data + at, end - at, text, LINE_TEXT_SIZE);
        line(text);
        ++count;
        at = end + 1;
    }
    return count;
}

void fail(const char* what, const char* input) {
    std::fprintf(stderr, "\nfuzz check failed: %s\ninput: \"%s\"\n", what, input);
    std::fflush(stderr);
    std::abort();
}

void requireBoardOk(const char* input) {
    if (!board::boardIsOk()) fail("boardIsOk() is false", input);
}

PositionSnapshot takeSnapshot() {
    PositionSnapshot s;
    std::memcpy(s.squares, board::board, sizeof s.squares);
    s.key = board::hashKey;
    s.whiteToMove = board::sideToMove == &board::whiteSide;
    s.ply = board::ply;
    s.epSquare = board::epSquare[board::ply];
    std::memcpy(s.moveCounts, board::moveCount, sizeof s.moveCounts);
    s.hasCastled[0] = board::whiteSide.hasCastled;
    s.hasCastled[1] = board::blackSide.hasCastled;
    s.lastMove = board::ply > 1 ? board::moveHistory[board::ply - 1] : board::NO_MOVE;
    s.halfMoveClock = board::halfMoveClock[board::ply];
    s.firstMoveNumber = board::firstMoveNumber;
    return s;
}

bool sameSnapshot(const PositionSnapshot& a, const PositionSnapshot& b) {
    if (std::memcmp(a.squares, b.squares, sizeof a.squares) != 0) return false;
    // An empty square's count is left behind by unmake and read by nobody.
    for (int s = 0; s < 64; ++s)
        if (a.squares[s] != 0 && a.moveCounts[s] != b.moveCounts[s]) return false;
    return a.key == b.key && a.whiteToMove == b.whiteToMove && a.ply == b.ply && a.epSquare == b.epSquare &&
           a.hasCastled[0] == b.hasCastled[0] && a.hasCastled[1] == b.hasCastled[1] && a.lastMove == b.lastMove &&
           a.halfMoveClock == b.halfMoveClock && a.firstMoveNumber == b.firstMoveNumber;
}

void walkMovesIfSearchable(int depth, const char* input) {
    requireBoardOk(input);
    if (game::unsearchableReason() != nullptr) return;
    const PositionSnapshot before = takeSnapshot();
    movegen::perft(depth);
    requireBoardOk(input);
    if (!sameSnapshot(before, takeSnapshot())) fail("make and unmake did not restore the position", input);
}

}  // namespace fuzz
