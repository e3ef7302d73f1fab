#pragma once

#include <cstdint>

namespace tarn {

// The process-wide pseudo-random generator: values 0 to 32767. It serves the
// position keys, the ordering tie-break and the evolution tool, and is reseeded
// from the time of day at every new game.
inline constexpr int RANDOM_MAX = 32767;

void seedRandom(std::uint32_t seed);
int nextRandom();

}  // namespace tarn
