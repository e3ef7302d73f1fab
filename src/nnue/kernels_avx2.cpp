/*
 * Implements the two network routines with 256-bit AVX2 vectors and offers them as one table. The
 * target attribute lets them use these instructions whatever the flags for the rest of the build,
 * so callers reach them through avx2Kernels, which checks the processor first. On other
 * architectures that function returns nullptr.
 */
#include "nnue/kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <algorithm>

#include "nnue/network_shape.h"

namespace tarn::nnue {

namespace {

// 16 int16 values a vector; widths are multiples of 32.
constexpr int LANES = 16;
// Vectors summed in int32 before widening: each int32 lane then holds at most
// 128 terms of QA * QA * 127, below 2^31.
constexpr int BLOCK = 64;

__attribute__((target("avx2"))) void updateAvx2(std::int16_t* out, const std::int16_t* from,
                                                const std::int16_t* const* added, int addedCount,
                                                const std::int16_t* const* removed,
                                                int removedCount, int count) {
    // There is no scalar tail, so count must be a multiple of 16. Every row is applied to a vector
    // before it is stored, which lets out be from.
    for (int i = 0; i < count; i += LANES) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        for (int k = 0; k < addedCount; ++k)
            v = _mm256_add_epi16(
                v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(added[k] + i)));
        for (int k = 0; k < removedCount; ++k)
            v = _mm256_sub_epi16(
                v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(removed[k] + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    }
}

__attribute__((target("avx2"))) std::int64_t activatedDotAvx2(const std::int16_t* values,
                                                              const std::int16_t* weights,
                                                              int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi16(QA);
    __m256i wide = _mm256_setzero_si256();
    // A count of 1536 makes two blocks, of 1024 and 512 values.
    for (int start = 0; start < count; start += BLOCK * LANES) {
        const int end = std::min(count, start + BLOCK * LANES);
        __m256i narrow = _mm256_setzero_si256();
        for (int i = start; i < end; i += LANES) {
            __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i));
            // Clamping first bounds the products below. With c = 100 and w = -50, c * w is -5000,
            // and madd multiplies by c again for -500000, which is c squared times w.
            c = _mm256_min_epi16(_mm256_max_epi16(c, zero), top);
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
            // c * w fits int16 because |w| <= 127; madd then sums pairs in int32.
            narrow = _mm256_add_epi32(narrow, _mm256_madd_epi16(_mm256_mullo_epi16(c, w), c));
        }
        // Sign extension matters here, since negative weights can make a lane's sum negative.
        wide = _mm256_add_epi64(wide, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(narrow)));
        wide = _mm256_add_epi64(wide, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(narrow, 1)));
    }
    // The aligned store below needs a 32-byte boundary.
    alignas(32) std::int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), wide);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

constexpr Kernels AVX2{"avx2", updateAvx2, activatedDotAvx2};

}  // namespace

const Kernels* avx2Kernels() {
    return __builtin_cpu_supports("avx2") ? &AVX2 : nullptr;
}

}  // namespace tarn::nnue

#else

namespace tarn::nnue {
const Kernels* avx2Kernels() {
    return nullptr;
}
}  // namespace tarn::nnue

#endif
