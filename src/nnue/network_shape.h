#pragma once

#include <cstdint>

namespace tarn::nnue {

// The network's fixed shape and quantisation, shared by the engine, the trainer's
// export and the file reader, which refuses any other.
inline constexpr int INPUTS = 768;
inline constexpr int MAX_HIDDEN = 2048;
// Hidden widths are whole SIMD blocks of 32 int16 values.
inline constexpr int HIDDEN_STEP = 32;
inline constexpr int MAX_BUCKETS = 16;

// Accumulator and output weight scales, and centipawns per unit of output.
inline constexpr int QA = 255;
inline constexpr int QB = 64;
inline constexpr int SCALE = 400;
// Output weights stay within this, so that a clamped sum times a weight fits int16.
inline constexpr int MAX_OUTPUT_WEIGHT = 127;

// The file's activation code: the squared clipped ReLU.
inline constexpr std::uint32_t ACTIVATION_SCRELU = 1;
inline constexpr std::uint32_t FILE_VERSION = 1;
inline constexpr std::uint32_t MAX_DESCRIPTION = 4096;

constexpr bool validHidden(std::int64_t hidden) {
    return hidden > 0 && hidden <= MAX_HIDDEN && hidden % HIDDEN_STEP == 0;
}
constexpr bool validBuckets(std::int64_t buckets) {
    return buckets >= 1 && buckets <= MAX_BUCKETS;
}

// The output bucket of a position with this many pieces, kings included.
constexpr int outputBucket(int buckets, int pieceCount) {
    if (buckets == 1) return 0;
    const int bucket = (pieceCount - 2) * buckets / 32;
    return bucket < buckets - 1 ? bucket : buckets - 1;
}

}  // namespace tarn::nnue
