// Leaf counts of the legal move tree, the standard cross-check of the generator.
#pragma once

#include <cstdint>

namespace movegen {

// The deepest perft the command loops accept.
constexpr int PERFT_DEPTH_LIMIT = 20;

// Leaf positions at depth (>= 1) below the current position, with this engine's own
// generator, legality test and make/unmake.
std::uint64_t perft(int depth);
// Called once per legal root move as soon as its subtree is counted: the move in
// lower-case coordinates ("e2e4", "e7e8q") and its leaves; context is the caller's.
using PerftMoveCount = void (*)(void* context, const char* moveText, std::uint64_t leaves);
// perft(depth) split by root move: reports every legal root move in generation order
// through report, then returns the total. Prints nothing.
std::uint64_t perftDivide(int depth, PerftMoveCount report, void* context);

}  // namespace movegen
