// Large blocks of zeroed memory (the transposition table), taken straight from the
// system: their pages read as zero and cost nothing until written.
#pragma once

#include <cstdint>

namespace platform {

// A block of bytes reading as zero, page-aligned; nullptr when the system cannot give
// it (or the size does not fit the address space).
void* reserveZeroedMemory(std::uint64_t bytes);
// Gives a block of reserveZeroedMemory back; nullptr does nothing.
void releaseZeroedMemory(void* block, std::uint64_t bytes);
// What returnPagesAsZero did to a block.
enum class PageReturn {
    ZEROED,     // the block reads as zero again, without having been written
    UNCHANGED,  // the system cannot promise zeros: the block is as it was, and the caller writes them
    LOST,       // the pages went back but the system would not give them again: the block may
                // only be released (a system that takes pages back in two steps, under a
                // shortage of memory)
};

// Hands the pages of a whole block back so that it reads as zero again without being
// written. Prints nothing and never ends the process: the caller decides what a lost
// block means.
PageReturn returnPagesAsZero(void* block, std::uint64_t bytes);

}  // namespace platform
