// The engine's pseudo-random generator: x(n) = rotl(x(n-7) + x(n-11), 13) over 11
// 32-bit words. Seeded once from the clock; draws the hash keys and the book choices.
#pragma once

#include <cstdint>

namespace board {

// The fixed seed of the bench, the EPD runner, the tests and the fuzz targets: with it
// the hash keys repeat from run to run.
constexpr std::uint32_t FIXED_SEED = 20261215u;

std::uint32_t random32();
// First draw is the low word, second the high word.
std::uint64_t random64();
// Seeds from the calendar clock in whole seconds.
void seedRandom();
// Seeds from a given clock value (0 seeds as 0xFFFFFFFF); the bench and tests use a fixed one.
void seedRandomWith(std::uint32_t clockValue);

}  // namespace board
