// The bench: a fixed list of positions searched to a fixed depth under fixed
// settings, printing one node count per position and the total. Any change of the
// total means the search or the evaluation behaves differently.
#pragma once

#include <cstdint>

namespace game {

// A few seconds for the whole list in a Release build.
constexpr int BENCH_DEFAULT_DEPTH = 7;

// Searches every bench position to depth (clamped to 1..search::MAX_SEARCH_DEPTH)
// without book, clock or input polling, each from a cleared table; prints "k/N:
// nodes" per position, then "Nodes searched: ", "Nodes/second: " and "Total time
// (ms): ". Expects the hash keys to have been drawn from a fixed seed. The settings
// it changes are put back; the position is the last bench position afterwards.
// Returns the node total.
std::uint64_t runBench(int depth);

// The bench positions as FEN texts, and how many there are.
extern const char* const benchPositions[];
extern const int benchPositionCount;

}  // namespace game
