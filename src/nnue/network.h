#pragma once

#include <cstdint>
#include <string>

#include "nnue/aligned_array.h"
#include "nnue/network_shape.h"

namespace tarn::nnue {

// A quantised network as the engine runs it and the file stores it.
struct Network {
    int hidden = 0;
    int buckets = 0;
    // How the network was made, in the file's words.
    std::string description;
    // INPUTS rows of `hidden` values, row f for feature f.
    AlignedArray<std::int16_t> inputWeights;
    AlignedArray<std::int16_t> hiddenBiases;
    // A row of 2 * hidden per bucket: the side to move's half, then the other's.
    AlignedArray<std::int16_t> outputWeights;
    AlignedArray<std::int32_t> outputBiases;

    // A network of this shape with every weight zero.
    static Network zeros(int hidden, int buckets);

    const std::int16_t* inputRow(int feature) const {
        return inputWeights.data() + static_cast<std::size_t>(feature) * hidden;
    }
    const std::int16_t* outputRow(int bucket) const {
        return outputWeights.data() + static_cast<std::size_t>(bucket) * 2 * hidden;
    }
};

}  // namespace tarn::nnue
