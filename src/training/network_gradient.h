#pragma once

#include <cstdint>
#include <vector>

#include "training/float_network.h"
#include "training/position_features.h"

namespace tarn {

// How a prediction is scored against its target.
struct LossShape {
    // The share of the score's expected result in the target; the rest is the game's result.
    float lambda = 1.0f;
    // |prediction - target| to this power; 2 is the mean squared error.
    float power = 2.0f;
};

// The target of a position: lambda * sigmoid(score / 400) + (1 - lambda) * result.
inline float blendedTarget(const PositionFeatures& position, const LossShape& shape) {
    return shape.lambda * position.scoreResult + (1.0f - shape.lambda) * position.gameResult;
}

// The loss of one position.
float positionLoss(const FloatNetwork& network, const PositionFeatures& position,
                   const LossShape& shape, float* accumulators);

// One chunk's gradient: an array of the network's layout, the first-layer rows
// it wrote to (the only ones that are not zero), and its summed loss. A chunk
// is worked on by one thread at a time.
class ChunkGradient {
  public:
    explicit ChunkGradient(const FloatNetwork& network);

    // Adds `weight` times the gradient of the position's loss; returns the loss.
    float add(const FloatNetwork& network, const PositionFeatures& position, const LossShape& shape,
              float weight);
    // Back to zero, touching only what was written.
    void clear(const FloatNetwork& network);

    std::vector<float> values;
    std::vector<std::uint8_t> touchedRows;
    double loss = 0.0;

  private:
    std::vector<float> scratch_;
};

}  // namespace tarn
