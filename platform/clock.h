// The one clock of the engine: monotonic, in milliseconds.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary fixed point (boot or process start); never goes
// back, whatever happens to the wall clock. Only differences mean anything.
std::int64_t monotonicMilliseconds();

}  // namespace platform
