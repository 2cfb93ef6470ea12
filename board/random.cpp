// Lagged generator over 11 words: the write slot holds the oldest value, the
// partner slot the value written seven steps earlier.
#include "board/random.h"

#include <ctime>

namespace board {

namespace {

std::uint32_t state[11];
int writeIndex = 0;
int partnerIndex = 7;

std::uint32_t rotateLeft13(std::uint32_t v) { return (v << 13) | (v >> 19); }

}  // namespace

std::uint32_t random32() {
    std::uint32_t v = rotateLeft13(state[partnerIndex] + state[writeIndex]);
    state[writeIndex] = v;
    if (--writeIndex < 0) writeIndex = 10;
    if (--partnerIndex < 0) partnerIndex = 10;
    return v;
}

std::uint64_t random64() {
    std::uint64_t low = random32();
    std::uint64_t high = random32();
    return low | (high << 32);
}

void seedRandomWith(std::uint32_t clockValue) {
    std::uint32_t t = clockValue == 0 ? 0xFFFFFFFFu : clockValue;
    for (int k = 0; k < 11; ++k) {
        t ^= t << 13;
        t ^= t >> 17;
        t ^= t << 5;
        state[k] = t;
    }
    writeIndex = 0;
    partnerIndex = 7;
    for (int k = 0; k < 9; ++k) random32();
}

void seedRandom() { seedRandomWith(static_cast<std::uint32_t>(std::time(nullptr))); }

}  // namespace board
