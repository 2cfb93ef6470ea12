// What the search needs from the layers above it, as a record of procedures that the
// program fills at start-up (protocol/ in the engine, the fixtures in tests). The
// defaults wait for no input and print nothing (the bench, tests without a fixture).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "board/bitboard.h"
#include "search/searchReport.h"

namespace search {

struct SearchHooks {
    // True when a line is waiting on the engine's input (read ahead or at the OS),
    // or when input has ended. Never consumes anything.
    bool (*inputIsWaiting)() = [] { return false; };
    // Every line the search reports: a thinking line, a depth the table already knows
    // exactly (so that the root searches nothing for it; the depth's own thinking line
    // follows as for every depth, and a protocol that wants each depth once skips it),
    // and an iteration that failed low. The record holds for the call only.
    void (*reportLine)(const LineReport& line) = [](const LineReport&) {};
    // Progress for an interface that shows it: at every input poll of a polling search,
    // and whenever a root move is started.
    void (*reportProgress)(const ProgressReport& progress) = [](const ProgressReport&) {};
    // The system took the table's pages back and no table at all could be had again:
    // the engine cannot go on. Must not return (the program says so and ends).
    void (*tableLost)() = [] { std::abort(); };
};

extern SearchHooks hooks;

}  // namespace search
