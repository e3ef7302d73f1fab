#pragma once

#include <cstdint>

namespace tarn::nnue {

// The arithmetic of the network in one set of routines per instruction set; every
// set gives the same integers as the portable one.
struct Kernels {
    const char* name;
    // out = from + the rows of `added` - the rows of `removed`, over `count` int16
    // values, wrapping as int16 does. `out` may be `from`.
    void (*update)(std::int16_t* out, const std::int16_t* from, const std::int16_t* const* added,
                   int addedCount, const std::int16_t* const* removed, int removedCount, int count);
    // The exact sum of clamp(v, 0, QA)^2 * weight over `count` values.
    std::int64_t (*activatedDot)(const std::int16_t* values, const std::int16_t* weights,
                                 int count);
};

const Kernels& portableKernels();
// The set for the instructions, or nullptr where the processor lacks them.
const Kernels* avx2Kernels();
const Kernels* avx512Kernels();
// The widest set this processor runs.
const Kernels& fastestKernels();

}  // namespace tarn::nnue
