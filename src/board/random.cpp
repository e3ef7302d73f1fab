#include "board/random.h"

namespace tarn {

namespace {
// The classic portable linear congruential generator: the same sequence on
// every platform, so a fixed seed reproduces a run anywhere.
std::uint32_t state = 1;
}  // namespace

void seedRandom(std::uint32_t seed) {
    state = seed;
}

int nextRandom() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

}  // namespace tarn
