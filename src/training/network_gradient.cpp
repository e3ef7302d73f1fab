#include "training/network_gradient.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

float sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

// |error|^power and its derivative by the error.
float lossOf(float error, float power) {
    return power == 2.0f ? error * error : std::pow(std::fabs(error), power);
}
float lossSlope(float error, float power) {
    if (power == 2.0f) return 2.0f * error;
    const float magnitude = power * std::pow(std::fabs(error), power - 1.0f);
    return error < 0.0f ? -magnitude : magnitude;
}

// The output from two accumulators (the mover's first).
float outputOf(const FloatNetwork& network, int bucket, const float* accumulators) {
    const int hidden = network.hidden();
    const float* weights = network.output(bucket);
    float out = network.outputBias(bucket);
    for (int h = 0; h < 2 * hidden; ++h) out += screlu(accumulators[h]) * weights[h];
    return out;
}

}  // namespace

float positionLoss(const FloatNetwork& network, const PositionFeatures& position,
                   const LossShape& shape, float* accumulators) {
    const float prediction = sigmoid(network.evaluate(position, accumulators));
    return lossOf(prediction - blendedTarget(position, shape), shape.power);
}

ChunkGradient::ChunkGradient(const FloatNetwork& network)
    : values(network.size(), 0.0f),
      touchedRows(NETWORK_INPUTS, 0),
      scratch_(std::size_t(4) * network.hidden()) {}

float ChunkGradient::add(const FloatNetwork& network, const PositionFeatures& position,
                         const LossShape& shape, float weight) {
    const int hidden = network.hidden();
    float* accumulators = scratch_.data();
    float* deltas = accumulators + 2 * hidden;
    for (int side = 0; side < 2; ++side) {
        accumulate(network.values.data(), network.bias(), hidden, position.active[side].data(),
                   position.count, accumulators + side * hidden);
    }
    // The output's sigmoid(out * SCALE / 400) is sigmoid(out).
    const float prediction = sigmoid(outputOf(network, position.bucket, accumulators));
    const float error = prediction - blendedTarget(position, shape);
    const float slope = weight * lossSlope(error, shape.power) * prediction * (1.0f - prediction);

    const float* outputWeights = network.output(position.bucket);
    float* outputGradient =
        values.data() + network.outputOffset() + std::size_t(2) * hidden * position.bucket;
    values[network.outputBiasOffset() + position.bucket] += slope;
    for (int h = 0; h < 2 * hidden; ++h) {
        const float x = accumulators[h];
        const bool inside = x > 0.0f && x < 1.0f;
        outputGradient[h] += slope * (inside ? x * x : (x >= 1.0f ? 1.0f : 0.0f));
        deltas[h] = inside ? slope * outputWeights[h] * 2.0f * x : 0.0f;
    }
    float* biasGradient = values.data() + network.biasOffset();
    for (int h = 0; h < hidden; ++h) biasGradient[h] += deltas[h] + deltas[hidden + h];
    for (int side = 0; side < 2; ++side) {
        const float* delta = deltas + side * hidden;
        for (int i = 0; i < position.count; ++i) {
            const int feature = position.active[side][i];
            touchedRows[feature] = 1;
            float* row = values.data() + std::size_t(feature) * hidden;
            for (int h = 0; h < hidden; ++h) row[h] += delta[h];
        }
    }
    const float result = lossOf(error, shape.power);
    loss += result;
    return result;
}

void ChunkGradient::clear(const FloatNetwork& network) {
    const int hidden = network.hidden();
    for (int feature = 0; feature < NETWORK_INPUTS; ++feature) {
        if (!touchedRows[feature]) continue;
        std::fill_n(values.begin() + std::ptrdiff_t(feature) * hidden, hidden, 0.0f);
        touchedRows[feature] = 0;
    }
    std::fill(values.begin() + std::ptrdiff_t(network.biasOffset()), values.end(), 0.0f);
    loss = 0.0;
}

}  // namespace tarn
