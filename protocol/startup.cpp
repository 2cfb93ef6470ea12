// Start-up in its fixed order: each step needs what the steps before it built.
#include "protocol/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "board/random.h"
#include "game/bench.h"
#include "game/book.h"
#include "game/newGame.h"
#include "protocol/commandLoop.h"
#include "protocol/commandReader.h"
#include "protocol/console.h"
#include "protocol/settings.h"
#include "protocol/output.h"
#include "protocol/searchInput.h"
#include "search/init.h"
#include "search/searchHooks.h"

namespace protocol {

namespace {

constexpr std::uint32_t BENCH_SEED = 20261215u;

}  // namespace

void initialiseEngine(bool fixedSeed, std::uint32_t seedValue) {
    // An interrupt from the interface's terminal must not end a game; a vanished
    // reader of our output is noticed at the next write instead of killing us.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The bench prints its own lines and nothing else.
    if (!fixedSeed) std::printf("Tamarind %s, a chess engine for xboard and the console\n", TAMARIND_VERSION);

    // The hash keys are drawn from the generator during the core start-up.
    if (fixedSeed)
        board::seedRandomWith(seedValue);
    else
        board::seedRandom();
    const board::InitReport report = search::init();  // board, movegen, eval, search
    for (int i = 0; i < report.shortAttackFiles; ++i) std::fputs("file error.\n", stdout);
    if (report.missingAttackFile) {
        std::fputs("file error.\n", stdout);
        std::exit(-1);
    }
    if (report.outOfMemory) exitOutOfMemory();
    installSearchHooks();
    setUpConsole();
    fillIoHooks();
    // Without its whole book the engine would play differently: it ends, as it
    // always has, with status -1.
    if (!game::buildBook()) std::exit(-1);
    storeDefaultSettings();
    game::newGame();
}

void installSearchHooks() {
    search::hooks.inputIsWaiting = searchInputWaiting;
    search::hooks.printThinking = printThinking;
    search::hooks.printResultLine = printResultLine;
}

void reportOutOfMemory() { std::fputs("not enough memory! reduce brain size.\n", stdout); }

void exitOutOfMemory() {
    reportOutOfMemory();
    std::exit(-1);
}

int runEngine() {
    initialiseEngine(false, 0);
    // Without a start-up file the commands come from standard input at once.
    commandFile = std::fopen(STARTUP_FILE_NAME, "r");
    return commandLoop();
}

int runBenchCommand(const char* depthText) {
    initialiseEngine(true, BENCH_SEED);
    std::int32_t depth = game::BENCH_DEFAULT_DEPTH;
    if (depthText != nullptr) scanInteger(depthText, depth, nullptr);
    game::runBench(depth);
    return 0;
}

}  // namespace protocol
