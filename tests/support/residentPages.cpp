// mincore on Linux: one byte per base page, bit 0 set when the page is resident.
#include "support/residentPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace testSupport {

std::int64_t residentBytes(const void* start, std::uint64_t bytes) {
#ifdef __linux__
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return -1;
    const auto page = static_cast<std::uint64_t>(pageSize);
    std::vector<unsigned char> pages(static_cast<std::size_t>((bytes + page - 1) / page));
    if (mincore(const_cast<void*>(start), static_cast<std::size_t>(bytes), pages.data()) != 0) return -1;
    std::int64_t resident = 0;
    for (unsigned char p : pages) resident += (p & 1) ? static_cast<std::int64_t>(page) : 0;
    return resident;
#else
    (void)start;
    (void)bytes;
    return -1;
#endif
}

}  // namespace testSupport
