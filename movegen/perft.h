// Leaf counts of the legal move tree, the standard cross-check of the generator.
#pragma once

#include <cstdint>

namespace movegen {

// The deepest perft the command loops accept.
constexpr int PERFT_DEPTH_LIMIT = 20;

// Leaf positions at depth (>= 1) below the current position, with this engine's own
// generator, legality test and make/unmake.
std::uint64_t perft(int depth);
// Prints one "e2e4: N" line per legal root move in generation order, then
// "Nodes searched: N"; returns the total.
std::uint64_t perftDivide(int depth);

}  // namespace movegen
