#pragma once

#include <cstdint>

#include "nnue/aligned_array.h"

namespace tarn::nnue {

// The hidden layer's sums of one position, seen from White and from Black.
struct Accumulator {
    explicit Accumulator(int hiddenSize)
        : hidden(hiddenSize), values(2 * static_cast<std::size_t>(hiddenSize)) {}

    std::int16_t* side(int perspective) {
        return values.data() + static_cast<std::size_t>(perspective) * hidden;
    }
    const std::int16_t* side(int perspective) const {
        return values.data() + static_cast<std::size_t>(perspective) * hidden;
    }
    friend bool operator==(const Accumulator&, const Accumulator&) = default;

    int hidden;
    AlignedArray<std::int16_t> values;
};

}  // namespace tarn::nnue
