/*
 * Adds and subtracts weight rows and computes the clamped dot product with 512-bit vectors, for
 * x86-64 processors that report both instruction sets used here. The two functions are reached
 * through a constant table, which avx512Kernels hands out after asking the processor. Other
 * architectures compile the version that returns null, so fastestKernels goes on to its next
 * choice.
 */
#include "nnue/kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>

#include "nnue/network_shape.h"

namespace tarn::nnue {

namespace {

// 32 int16 values a vector, one hidden step.
constexpr int LANES = 32;
// As in the AVX2 set: at most 128 terms per int32 lane before widening.
constexpr int BLOCK = 64;

// Lets these functions use AVX-512 without building the whole program for it, so they must not run
// before the check in avx512Kernels.
#define TARN_AVX512 __attribute__((target("avx512f,avx512bw")))

TARN_AVX512 void updateAvx512(std::int16_t* out, const std::int16_t* from,
                              const std::int16_t* const* added, int addedCount,
                              const std::int16_t* const* removed, int removedCount, int count) {
    // There is no tail loop: count must be a multiple of 32, which validHidden demands, or the
    // last step would run past the arrays.
    for (int i = 0; i < count; i += LANES) {
        __m512i v = _mm512_loadu_si512(from + i);
        for (int k = 0; k < addedCount; ++k)
            v = _mm512_add_epi16(v, _mm512_loadu_si512(added[k] + i));
        for (int k = 0; k < removedCount; ++k)
            v = _mm512_sub_epi16(v, _mm512_loadu_si512(removed[k] + i));
        _mm512_storeu_si512(out + i, v);
    }
}

TARN_AVX512 std::int64_t activatedDotAvx512(const std::int16_t* values, const std::int16_t* weights,
                                            int count) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i top = _mm512_set1_epi16(QA);
    __m512i wide = _mm512_setzero_si512();
    // A block is 64 * 32 = 2048 values, so a network of the greatest hidden size takes one pass.
    for (int start = 0; start < count; start += BLOCK * LANES) {
        const int end = std::min(count, start + BLOCK * LANES);
        __m512i narrow = _mm512_setzero_si512();
        for (int i = start; i < end; i += LANES) {
            __m512i c = _mm512_loadu_si512(values + i);
            c = _mm512_min_epi16(_mm512_max_epi16(c, zero), top);
            const __m512i w = _mm512_loadu_si512(weights + i);
            // The weight is multiplied in first because c * c reaches 65025 and overflows int16,
            // while c * w stays within 255 * 127 = 32385. madd then adds two products of at most
            // 8258175, and 64 such pairs come to 1057046400, inside int32.
            narrow = _mm512_add_epi32(narrow, _mm512_madd_epi16(_mm512_mullo_epi16(c, w), c));
        }
        // Each int32 pair sign-extended in place; no lane extraction, whose GCC
        // header reads an undefined vector under the sanitizers.
        wide = _mm512_add_epi64(wide, _mm512_srai_epi64(_mm512_slli_epi64(narrow, 32), 32));
        wide = _mm512_add_epi64(wide, _mm512_srai_epi64(narrow, 32));
    }
    // The aligned store faults on an address that is not a multiple of 64.
    alignas(64) std::int64_t lanes[8];
    _mm512_store_si512(lanes, wide);
    std::int64_t sum = 0;
    for (const std::int64_t lane : lanes) sum += lane;
    return sum;
}

#undef TARN_AVX512

constexpr Kernels AVX512{"avx512", updateAvx512, activatedDotAvx512};

}  // namespace

const Kernels* avx512Kernels() {
    // Both sets are needed: the 16-bit operations come from avx512bw.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? &AVX512
                                                                                   : nullptr;
}

}  // namespace tarn::nnue

#else

namespace tarn::nnue {
const Kernels* avx512Kernels() {
    return nullptr;
}
}  // namespace tarn::nnue

#endif
