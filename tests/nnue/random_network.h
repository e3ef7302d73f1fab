#pragma once

#include <cstdint>
#include <random>

#include "nnue/network.h"

namespace tarn::test {

// A network with every weight drawn at random from a fixed seed; the input weights
// span `inputSpread` either way, so that sums run past the clamp at both ends.
inline nnue::Network randomNetwork(int hidden, int buckets, std::uint32_t seed,
                                   int inputSpread = 60) {
    std::mt19937 random(seed);
    auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    nnue::Network net = nnue::Network::zeros(hidden, buckets);
    net.description = "random, seed " + std::to_string(seed);
    for (auto& w : net.inputWeights) w = static_cast<std::int16_t>(draw(-inputSpread, inputSpread));
    for (auto& b : net.hiddenBiases) b = static_cast<std::int16_t>(draw(-100, 300));
    for (auto& w : net.outputWeights)
        w = static_cast<std::int16_t>(draw(-nnue::MAX_OUTPUT_WEIGHT, nnue::MAX_OUTPUT_WEIGHT));
    for (auto& b : net.outputBiases) b = draw(-200000, 200000);
    return net;
}

}  // namespace tarn::test
