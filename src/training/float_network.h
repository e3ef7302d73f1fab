#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nnue/network_shape.h"
#include "training/float_kernels.h"
#include "training/position_features.h"

namespace tarn {

// The float model the trainer learns: H hidden units per perspective, B output
// buckets, every parameter in one array (the first layer's rows first, then its
// biases, the output weights bucket by bucket, their biases), so that the
// gradients and the optimiser's moments share the layout.
class FloatNetwork {
  public:
    FloatNetwork(int hidden, int buckets);

    int hidden() const { return hidden_; }
    int buckets() const { return buckets_; }

    // Parameter counts and offsets of the four parts.
    std::size_t size() const { return values.size(); }
    std::size_t biasOffset() const { return std::size_t(nnue::INPUTS) * hidden_; }
    std::size_t outputOffset() const { return biasOffset() + hidden_; }
    std::size_t outputBiasOffset() const {
        return outputOffset() + std::size_t(2) * hidden_ * buckets_;
    }

    float* row(int feature) { return values.data() + std::size_t(feature) * hidden_; }
    const float* row(int feature) const { return values.data() + std::size_t(feature) * hidden_; }
    const float* bias() const { return values.data() + biasOffset(); }
    const float* output(int bucket) const {
        return values.data() + outputOffset() + std::size_t(2) * hidden_ * bucket;
    }
    float outputBias(int bucket) const { return values[outputBiasOffset() + bucket]; }

    // Small random weights from the seed's generator, zero biases.
    void initialise(std::uint64_t seed);

    // The raw output for the position (times nnue::SCALE: centipawns for the
    // side to move).
    float evaluate(const PositionFeatures& position) const;
    // The same with the caller's room for the two accumulators (2H floats).
    float evaluate(const PositionFeatures& position, float* accumulators) const;

    std::vector<float> values;

  private:
    int hidden_;
    int buckets_;
};

}  // namespace tarn
