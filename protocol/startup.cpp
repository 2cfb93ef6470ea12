// Start-up in its fixed order: each step needs what the steps before it built.
#include "protocol/startup.h"

#include <cstdio>
#include <cstdlib>

#include "board/random.h"
#include "game/bench.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/think.h"
#include "platform/process.h"
#include "protocol/common/benchReport.h"
#include "protocol/common/console.h"
#include "protocol/dataFolder.h"
#include "protocol/epd.h"
#include "protocol/uci/uci.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/output.h"
#include "protocol/xboard/searchInput.h"
#include "protocol/xboard/settings.h"
#include "search/threads.h"
#include "search/init.h"
#include "search/searchHooks.h"
#include "search/timeControl.h"

namespace protocol {

namespace {

// Kept for the whole run: board::attackFileDirectory points into it.
DataFolders dataFolders;

// "file error." as the engine always said it, then what a person needs to mend it.
[[noreturn]] void exitAttackFileError(const board::InitReport& report) {
    std::fputs("file error.\n", stdout);
    // The working directory by its name: the message may be read far from where it ran.
    char workingDirectory[DATA_PATH_SIZE] = ".";
    const char* folder = board::attackFileDirectory;
    if (folder[0] == '\0') {
        platform::workingDirectory(workingDirectory, sizeof workingDirectory);
        folder = workingDirectory;
    }
    const char* separator = "/";
    switch (report.attackFileLoad) {
        case board::AttackFileLoad::tooShort:
            std::printf("attack-table file %s%s%s is too short: it must hold %li bytes.\n", folder, separator,
                        report.badAttackFile, board::ATTACK_FILE_BYTES);
            break;
        case board::AttackFileLoad::tooLong:
            std::printf("attack-table file %s%s%s is too long: it must hold %li bytes.\n", folder, separator,
                        report.badAttackFile, board::ATTACK_FILE_BYTES);
            break;
        case board::AttackFileLoad::damaged:
            std::printf("attack-table file %s%s%s is damaged: its contents are not the tables the engine was built "
                        "with.\n",
                        folder, separator, report.badAttackFile);
            break;
        case board::AttackFileLoad::missing:
        case board::AttackFileLoad::loaded:
            std::printf("attack-table file %s%s%s cannot be read.\n", folder, separator, report.badAttackFile);
            break;
    }
    std::exit(-1);
}

// Points the board layer at the first folder holding all four attack-table files,
// or ends the engine naming the file it missed and every folder it tried.
void chooseAttackFileFolder() {
    findDataFolder(dataFolders);
    if (dataFolders.chosen < 0) {
        std::fputs("file error.\n", stdout);
        std::printf("missing attack-table file %s; looked in: ", dataFolders.missingFile);
        printFoldersTried(dataFolders);
        std::fputs("\n", stdout);
        std::exit(-1);
    }
    board::attackFileDirectory = chosenDataFolder(dataFolders);
}

}  // namespace

void startProcess(bool fixedSeed, std::uint32_t seedValue) {
    // An interrupt from the interface's terminal must not end a game; a vanished
    // reader of our output is noticed at the next write instead of killing us.
    platform::ignoreInterruptAndBrokenPipe();
    platform::setUpStandardOutput();
    // The bench prints its own lines and nothing else.
    if (!fixedSeed) std::printf("Tamarind %s, a chess engine for xboard and the console\n", TAMARIND_VERSION);

    // The hash keys are drawn from the generator during the core start-up.
    if (fixedSeed)
        board::seedRandomWith(seedValue);
    else
        board::seedRandom();
    if (board::builtInAttackTables == nullptr) chooseAttackFileFolder();
    const board::InitReport report = search::init();  // board, movegen, eval, search
    if (report.attackFileLoad != board::AttackFileLoad::loaded) exitAttackFileError(report);
    if (report.outOfMemory) exitOutOfMemory();
}

bool startSession() {
    installSearchHooks();
    setUpConsole();
    fillIoHooks();
    if (!game::buildBook()) return false;
    resetSession();
    return true;
}

void resetSession() {
    storeDefaultSettings();
    resetLoopMemory();
    game::newGame();
}

void initialiseEngine(bool fixedSeed, std::uint32_t seedValue) {
    startProcess(fixedSeed, seedValue);
    // Without its whole book the engine would play differently: it ends, as it
    // always has, with status -1.
    if (!startSession()) std::exit(-1);
}

void installSearchHooks() {
    search::hooks.inputIsWaiting = searchInputWaiting;
    search::hooks.reportLine = printSearchLine;
    search::hooks.reportProgress = [](const search::ProgressReport&) {};
    search::hooks.tableLost = exitOutOfMemory;
    game::thinkHooks.repetitionFound = printRepetitionClaim;
    game::thinkHooks.drawByRuleFound = printDrawClaim;
}

void exitOutOfMemory() {
    reportOutOfMemory();
    std::exit(-1);
}

int runSession() {
    if (!runCommandFile()) return 0;  // the file said "quit"
    // Blank lines and comments aside, the first line of standard input chooses the
    // protocol: "uci" hands the rest of the conversation to UCI; anything else is the
    // xboard loop's first command, and a later "uci" is unknown there.
    int code = readConsoleCommand();
    while (code == CMD_NOTHING) code = readConsoleCommand();
    if (code == CMD_UCI) {
        runUciSession();
        return 0;
    }
    holdLine();
    return commandLoop();
}

int runEngine() {
    initialiseEngine(false, 0);
    // Without a start-up file the commands come from standard input at once.
    openCommandFile(STARTUP_FILE_NAME, false);
    return runSession();
}

void printUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tamarind [--help | --version | bench [DEPTH [THREADS]] | epd FILE [OPTIONS]]\n"
                 "\n"
                 "Without arguments the engine reads commands on standard input: moves such as\n"
                 "e2e4 or (at a terminal) Nf3, and the commands that \"help\" lists. Its clock\n"
                 "starts at 5 minutes per side for every 60 moves (61 for White), no increment,\n"
                 "until \"level\" or \"st\" sets another. Graphical interfaces talk to it in\n"
                 "the xboard protocol (version 1, or 2 after \"protover 2\") or in UCI (when\n"
                 "the first command is \"uci\").\n"
                 "\n"
                 "  --help         print this text and exit\n"
                 "  --version      print the version and exit\n"
                 "  bench [DEPTH [THREADS]]\n"
                 "                 search a fixed set of positions (depth %i by default) and\n"
                 "                 print the node count, which identifies the engine's play;\n"
                 "                 with THREADS above 1 a speed test whose counts vary\n"
                 "  epd FILE [--movetime MS | --depth N] [--multipv N] [--chess960]\n"
                 "                 search every position of an EPD test suite (bm/am) and\n"
                 "                 report which are solved (%i ms each by default)\n"
                 "\n",
                 game::BENCH_DEFAULT_DEPTH, EPD_DEFAULT_MOVETIME_MS);
    if (board::builtInAttackTables != nullptr) {
        std::fputs("This engine carries its attack tables built in and reads no data files.\n", out);
    } else {
        std::fputs("The attack-table files AFRH, AFRV, AFBRU and AFBRD are read from the first\n"
                   "folder that holds all four, tried in this order:\n", out);
        printDataSearchOrder(out);
    }
    std::fprintf(out,
                 "A file %s in the working directory is read as commands before standard input.\n",
                 STARTUP_FILE_NAME);
}

void printVersion() { std::printf("Tamarind %s\n", TAMARIND_VERSION); }

int runBenchCommand(int argumentCount, char** arguments) {
    std::int32_t depth = game::BENCH_DEFAULT_DEPTH;
    std::int32_t threads = 1;
    if (argumentCount > 0) {
        // A depth the bench did not take would print a signature nobody asked for.
        const char* end = arguments[0];
        bool whole = scanInteger(arguments[0], depth, &end) && *end == '\0';
        if (argumentCount > 1) {
            const char* threadsEnd = arguments[1];
            whole = whole && scanInteger(arguments[1], threads, &threadsEnd) && *threadsEnd == '\0';
        }
        if (!whole || depth < 1 || depth > search::MAX_SEARCH_DEPTH || threads < 1 ||
            threads > search::MAX_SEARCH_THREADS || argumentCount > 2) {
            std::fprintf(stderr, "tamarind: bench takes one depth from 1 to %d and a thread count from 1 to %d\n",
                         search::MAX_SEARCH_DEPTH, search::MAX_SEARCH_THREADS);
            printUsage(stderr);
            return 2;
        }
    }
    initialiseEngine(true, board::FIXED_SEED);
    printBench(depth, threads);
    return 0;
}

}  // namespace protocol
