/*
 * Allocates, seeds and evaluates the float model. The model is one array whose parts are found by
 * their offsets, and initialise fills it from front to back, so the order of the draws is part of
 * what a seed means. evaluate sums the active rows into one accumulator per side, then applies the
 * bucket's output weights to both together.
 */
#include "training/float_network.h"

#include <cmath>

#include "training/random_stream.h"

namespace tarn {

// The length has to agree with outputBiasOffset() + buckets: rows and biases take (INPUTS + 1) *
// hidden, then each bucket has 2 * hidden weights and one bias.
FloatNetwork::FloatNetwork(int hidden, int buckets)
    : values(std::size_t(nnue::INPUTS + 1) * hidden + std::size_t(2) * hidden * buckets + buckets),
      hidden_(hidden),
      buckets_(buckets) {}

void FloatNetwork::initialise(std::uint64_t seed) {
    RandomStream random(seed);
    // About a quarter of the clamp's range for ~30 active rows, and an output
    // of a few tenths for half the units on.
    const double rowScale = 1.0 / std::sqrt(static_cast<double>(nnue::INPUTS / 8));
    const double outputScale = 1.0 / std::sqrt(static_cast<double>(2 * hidden_));
    for (std::size_t i = 0; i < biasOffset(); ++i)
        values[i] = static_cast<float>(random.symmetric() * rowScale);
    for (std::size_t i = biasOffset(); i < outputOffset(); ++i) values[i] = 0.0f;
    for (std::size_t i = outputOffset(); i < outputBiasOffset(); ++i)
        values[i] = static_cast<float>(random.symmetric() * outputScale);
    for (std::size_t i = outputBiasOffset(); i < size(); ++i) values[i] = 0.0f;
}

float FloatNetwork::evaluate(const PositionFeatures& position) const {
    // Allocated on each call; a loop can pass its own room to the overload below.
    std::vector<float> accumulators(std::size_t(2) * hidden_);
    return evaluate(position, accumulators.data());
}

float FloatNetwork::evaluate(const PositionFeatures& position, float* accumulators) const {
    for (int side = 0; side < 2; ++side) {
        accumulate(values.data(), bias(), hidden_, position.active[side].data(), position.count,
                   accumulators + side * hidden_);
    }
    return outputBias(position.bucket) +
           activatedDot(accumulators, output(position.bucket), 2 * hidden_);
}

}  // namespace tarn
