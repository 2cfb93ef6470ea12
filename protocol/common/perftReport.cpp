// The "perft" command's report: movegen counts, this file prints.
#include "protocol/common/perftReport.h"

#include <cstdint>
#include <cstdio>

#include "movegen/perft.h"

namespace protocol {

namespace {

void printMoveCount(void*, const char* moveText, std::uint64_t leaves) {
    std::printf("%s: %llu\n", moveText, static_cast<unsigned long long>(leaves));
}

}  // namespace

void printPerftDivide(int depth) {
    const std::uint64_t total = movegen::perftDivide(depth, printMoveCount, nullptr);
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
}

}  // namespace protocol
