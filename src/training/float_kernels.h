#pragma once

#include <cstddef>
#include <cstdint>

namespace tarn {

// The trainer's float loops, inline so that each caller's SIMD clone inlines
// them. Each keeps a fixed order of additions, so that every clone and machine
// gives the same bytes.

// The activation, a clamped square.
inline float screlu(float x) {
    const float clamped = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return clamped * clamped;
}

// accumulator = bias + the rows of the active inputs.
inline void accumulate(const float* weights, const float* bias, int hidden,
                       const std::uint16_t* active, int count, float* accumulator) {
    for (int h = 0; h < hidden; ++h) accumulator[h] = bias[h];
    for (int i = 0; i < count; ++i) {
        const float* row = weights + std::size_t(active[i]) * hidden;
        for (int h = 0; h < hidden; ++h) accumulator[h] += row[h];
    }
}

// The sum of screlu(values[i]) * weights[i] over `size` values (a multiple of
// 32) in eight interleaved partial sums added up in order: the vector units'
// lanes, with no dependence on their width.
inline float activatedDot(const float* values, const float* weights, int size) {
    constexpr int LANES = 8;
    float partial[LANES] = {};
    for (int i = 0; i < size; i += LANES) {
        for (int lane = 0; lane < LANES; ++lane)
            partial[lane] += screlu(values[i + lane]) * weights[i + lane];
    }
    float sum = 0.0f;
    for (const float value : partial) sum += value;
    return sum;
}

}  // namespace tarn
