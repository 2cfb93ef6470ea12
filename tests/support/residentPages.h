// How much of a block of memory the kernel holds in RAM, asked of the block itself:
// the process's resident total would count the sanitizer's shadow, the allocator and
// whatever else happens to sit in the same huge page.
#pragma once

#include <cstdint>

namespace testSupport {

// Resident bytes of [start, start + bytes), counted in whole base pages (a huge page
// counts as the base pages it covers); start must be page-aligned, as a mapping's
// start is. -1 when the system cannot tell.
std::int64_t residentBytes(const void* start, std::uint64_t bytes);

}  // namespace testSupport
