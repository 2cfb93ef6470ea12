// The bench's report: game runs the searches, this file prints.
#include "protocol/common/benchReport.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "game/bench.h"

namespace protocol {

namespace {

// Called back by game::runBench during the run; the unnamed first parameter receives the nullptr
// context that printBench passes, since nothing needs carrying between calls.
void printPositionCount(void*, int position, int positionCount, std::uint64_t nodes) {
    std::printf("%d/%d: %" PRIu64 "\n", position, positionCount, nodes);
}

}  // namespace

void printBench(int depth) {
    // Blocks until the last position is done, so the totals below follow every per-position line.
    const game::BenchResult result = game::runBench(depth, printPositionCount, nullptr);
    std::printf("Nodes searched: %" PRIu64 "\n", result.nodes);
    std::printf("Nodes/second: %" PRIu64 "\n", result.nodes * 1000u / static_cast<std::uint64_t>(result.milliseconds));
    std::printf("Total time (ms): %" PRId64 "\n", result.milliseconds);
}

}  // namespace protocol
