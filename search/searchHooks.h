// What the search needs from the layers above it, as a record of procedures that the
// program fills at start-up (protocol/ in the engine, the fixtures in tests). The
// defaults wait for no input and print nothing (the bench, tests without a fixture).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "board/bitboard.h"

namespace search {

struct SearchHooks {
    // True when a line is waiting on the engine's input (read ahead or at the OS),
    // or when input has ended. Never consumes anything.
    bool (*inputIsWaiting)() = [] { return false; };
    // A thinking line (only with "post"), in the form set by the noise level; nodes is
    // the think cycle's whole count, which the protocol may print in its own width.
    void (*printThinking)(int score, int depth, const board::Move* line, unsigned elapsedCentiseconds,
                          std::uint64_t nodes) = [](int, int, const board::Move*, unsigned, std::uint64_t) {};
    // A depth the table already knows exactly, so that the root searches nothing for it;
    // the depth's own thinking line follows as for every depth. A protocol that wants
    // each depth once leaves this out.
    void (*printKnownDepth)(int score, int depth, const board::Move* line) = [](int, int, const board::Move*) {};
    // An iteration failed low: its score is at most bound (the line is the last known best).
    void (*printFailLow)(int bound, int depth, const board::Move* line) = [](int, int, const board::Move*) {};
    // Progress for an interface that shows it: at every input poll of a polling search,
    // and whenever a root move (search::info.rootMove) is started.
    void (*searchPolled)() = [] {};
    void (*rootMoveStarted)() = [] {};
    // The system took the table's pages back and no table at all could be had again:
    // the engine cannot go on. Must not return (the program says so and ends).
    void (*tableLost)() = [] { std::abort(); };
};

extern SearchHooks hooks;

}  // namespace search
