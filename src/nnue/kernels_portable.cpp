/*
 * Holds the plain C++ kernels, which run on any processor, and picks the table to use.
 * fastestKernels tries AVX-512, then AVX2, and falls back to the portable table when both return
 * null.
 */
#include <algorithm>

#include "nnue/kernels.h"
#include "nnue/network_shape.h"

namespace tarn::nnue {

namespace {

void updatePortable(std::int16_t* out, const std::int16_t* from, const std::int16_t* const* added,
                    int addedCount, const std::int16_t* const* removed, int removedCount,
                    int count) {
    for (int i = 0; i < count; ++i) {
        // Summing in int leaves room for all the rows of a refresh; the cast below then wraps, so
        // 32767 + 1 is stored as -32768.
        int value = from[i];
        for (int k = 0; k < addedCount; ++k) value += added[k][i];
        for (int k = 0; k < removedCount; ++k) value -= removed[k][i];
        // Modular, as the SIMD lanes wrap.
        out[i] = static_cast<std::int16_t>(value);
    }
}

std::int64_t activatedDotPortable(const std::int16_t* values, const std::int16_t* weights,
                                  int count) {
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        // Negative values count as zero and large ones as QA. The 64-bit type matters for the sum:
        // 2048 terms of up to 8258175 exceed int32.
        const std::int64_t c = std::clamp<int>(values[i], 0, QA);
        sum += c * c * weights[i];
    }
    return sum;
}

constexpr Kernels PORTABLE{"portable", updatePortable, activatedDotPortable};

}  // namespace

const Kernels& portableKernels() {
    return PORTABLE;
}

const Kernels& fastestKernels() {
    if (const Kernels* wide = avx512Kernels()) return *wide;
    if (const Kernels* wide = avx2Kernels()) return *wide;
    return PORTABLE;
}

}  // namespace tarn::nnue
