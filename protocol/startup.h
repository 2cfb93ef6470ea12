// The start-up sequence: signals and output, the banner, every table in its fixed
// order, console input, the hook table, the book, the defaults and the first game;
// then the start-up command file and the command loop.
#pragma once

#include <cstdint>
#include <cstdio>

namespace protocol {

constexpr const char* STARTUP_FILE_NAME = "Tamarind.rc";

// The process part of start-up: signals and streams, the banner, the random seed, the
// attack-table folder and every table of the layers below (search::init). Ends the
// program when a table cannot be had. With fixedSeed (the bench) the random generator
// is seeded with seedValue instead of the clock, so that hash keys repeat from run to
// run, and no banner is printed.
void startProcess(bool fixedSeed, std::uint32_t seedValue);

// The session part, once the process has started: the search and think hooks, the
// console, the command hooks, the book, then resetSession. False when the book
// cannot be built.
bool startSession();

// Every setting's default (storeDefaultSettings), the command loop's memory
// forgotten and a new game: how a session starts, and how a test or fuzz input
// starts afresh, whatever an earlier one set.
void resetSession();

// Both parts; without the book the program ends with status -1.
void initialiseEngine(bool fixedSeed, std::uint32_t seedValue);

// Fills search::hooks with protocol's input poll and thinking and result lines.
void installSearchHooks();

// Not even the smallest transposition table could be allocated at start-up: the
// message and exit status 255, as the engine always did.
[[noreturn]] void exitOutOfMemory();

// The conversation after start-up: the open command file (the start-up file) up to
// its end, then the first command of standard input, which chooses UCI or the
// xboard loop for the rest. Returns the exit status.
int runSession();

// The whole engine: start-up from the clock's seed, the start-up command file when
// it exists, then the command loop. Returns the exit status.
int runEngine();

// The text of --help: the flags, bench, where the data and the start-up file are
// looked for. Also what an unknown flag gets, on standard error.
void printUsage(std::FILE* out);
// "Tamarind VERSION" for --version.
void printVersion();

// "tamarind bench [depth]" with the arguments after "bench": start-up with a fixed
// seed, then the bench alone (no command file, no command loop). Anything but one
// whole depth from 1 to search::MAX_SEARCH_DEPTH, or nothing, is a usage error
// (status 2) before start-up. Returns the exit status.
int runBenchCommand(int argumentCount, char** arguments);

}  // namespace protocol
