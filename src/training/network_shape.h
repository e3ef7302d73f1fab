#pragma once

#include <cstdint>

namespace tarn {

// The network's fixed numbers, shared by the float model the trainer learns and
// the quantised file it exports.
inline constexpr int NETWORK_INPUTS = 768;
inline constexpr int MAX_HIDDEN = 2048;
inline constexpr int HIDDEN_STEP = 32;
inline constexpr int MAX_BUCKETS = 16;
inline constexpr int NETWORK_QA = 255;
inline constexpr int NETWORK_QB = 64;
inline constexpr int NETWORK_SCALE = 400;
// Pieces on a board at most, and so active features per perspective.
inline constexpr int MAX_ACTIVE = 32;

// The input of a piece of `colour` and `type` on `square`, seen by `perspective`:
// its own pieces first, the board flipped for Black.
constexpr int featureIndex(int perspective, int colour, int type, int square) {
    const int seen = perspective == 0 ? square : (square ^ 56);
    return (colour == perspective ? 0 : 384) + type * 64 + seen;
}

// The output bucket of a position with `pieces` pieces on the board.
constexpr int outputBucket(int pieces, int buckets) {
    if (buckets == 1) return 0;
    const int bucket = (pieces - 2) * buckets / 32;
    return bucket < buckets - 1 ? (bucket < 0 ? 0 : bucket) : buckets - 1;
}

// A shape the file format takes.
constexpr bool validShape(int hidden, int buckets) {
    return hidden > 0 && hidden <= MAX_HIDDEN && hidden % HIDDEN_STEP == 0 && buckets >= 1 &&
           buckets <= MAX_BUCKETS;
}

}  // namespace tarn
