// The bench: a fixed list of positions searched to a fixed depth under fixed
// settings, giving one node count per position and the total. Any change of the
// total means the search or the evaluation behaves differently.
#pragma once

#include <cstdint>

namespace game {

// A few seconds for the whole list in a Release build.
constexpr int BENCH_DEFAULT_DEPTH = 7;

// Called as soon as a position's search ends: its place in the list (from 1), the
// length of the list and the nodes searched; context is the caller's.
using BenchPositionCount = void (*)(void* context, int position, int positionCount, std::uint64_t nodes);

struct BenchResult {
    std::uint64_t nodes = 0;        // all positions together
    std::int64_t milliseconds = 1;  // wall time of the whole list, at least 1
};

// Searches every bench position to depth (clamped to 1..search::MAX_SEARCH_DEPTH)
// without book, clock or input polling, each from a cleared table, reporting each
// position's count through report. Prints nothing: the think cycle is silenced.
// Expects the hash keys to have been drawn from a fixed seed. The settings it changes
// are put back; the position is the last bench position afterwards. With more than
// one thread it is a speed test only: the counts then vary from run to run.
BenchResult runBench(int depth, BenchPositionCount report, void* context, int threads = 1);

// The bench positions as FEN texts, and how many there are.
extern const char* const benchPositions[];
extern const int benchPositionCount;

}  // namespace game
