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
// Hands the pages of a whole block back so that it reads as zero again without being
// written; false when the system cannot promise that, and the caller writes the
// zeros itself. The block stays valid either way.
bool returnPagesAsZero(void* block, std::uint64_t bytes);

}  // namespace platform
