// The one clock of the engine: monotonic, in milliseconds.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary fixed point (boot or process start); never goes
// back, whatever happens to the wall clock. Only differences mean anything.
std::int64_t monotonicMilliseconds();

// Waits about ms milliseconds (at least 1); a signal may end the wait earlier.
void sleepMilliseconds(int ms);

}  // namespace platform
