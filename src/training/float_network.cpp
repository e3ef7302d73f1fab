#include "training/float_network.h"

#include <cmath>

#include "training/random_stream.h"

namespace tarn {

FloatNetwork::FloatNetwork(int hidden, int buckets)
    : values(std::size_t(NETWORK_INPUTS + 1) * hidden + std::size_t(2) * hidden * buckets +
             buckets),
      hidden_(hidden),
      buckets_(buckets) {}

void FloatNetwork::initialise(std::uint64_t seed) {
    RandomStream random(seed);
    // About a quarter of the clamp's range for ~30 active rows, and an output
    // of a few tenths for half the units on.
    const double rowScale = 1.0 / std::sqrt(static_cast<double>(NETWORK_INPUTS / 8));
    const double outputScale = 1.0 / std::sqrt(static_cast<double>(2 * hidden_));
    for (std::size_t i = 0; i < biasOffset(); ++i)
        values[i] = static_cast<float>(random.symmetric() * rowScale);
    for (std::size_t i = biasOffset(); i < outputOffset(); ++i) values[i] = 0.0f;
    for (std::size_t i = outputOffset(); i < outputBiasOffset(); ++i)
        values[i] = static_cast<float>(random.symmetric() * outputScale);
    for (std::size_t i = outputBiasOffset(); i < size(); ++i) values[i] = 0.0f;
}

float FloatNetwork::evaluate(const PositionFeatures& position) const {
    std::vector<float> accumulators(std::size_t(2) * hidden_);
    return evaluate(position, accumulators.data());
}

float FloatNetwork::evaluate(const PositionFeatures& position, float* accumulators) const {
    float out = outputBias(position.bucket);
    const float* weights = output(position.bucket);
    for (int side = 0; side < 2; ++side) {
        float* accumulator = accumulators + side * hidden_;
        accumulate(values.data(), bias(), hidden_, position.active[side].data(), position.count,
                   accumulator);
        for (int h = 0; h < hidden_; ++h)
            out += screlu(accumulator[h]) * weights[side * hidden_ + h];
    }
    return out;
}

void accumulate(const float* weights, const float* bias, int hidden, const std::uint16_t* active,
                int count, float* accumulator) {
    for (int h = 0; h < hidden; ++h) accumulator[h] = bias[h];
    for (int i = 0; i < count; ++i) {
        const float* row = weights + std::size_t(active[i]) * hidden;
        for (int h = 0; h < hidden; ++h) accumulator[h] += row[h];
    }
}

}  // namespace tarn
