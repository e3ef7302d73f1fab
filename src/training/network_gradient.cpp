/*
 * Works out a position's loss and, by backpropagation written out by hand, its gradient.
 * ChunkGradient::add calls addPosition, which runs the network forward, then goes back from the
 * output to the biases and the active rows, adding into the chunk's array. Sums build up over many
 * positions until clear, which finds the rows to zero by the marks addPosition left.
 */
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
// The derivative of |e|^p is p * |e|^(p - 1) with the sign of e: power 3 and error -0.5 give
// -0.75.
float lossSlope(float error, float power) {
    if (power == 2.0f) return 2.0f * error;
    const float magnitude = power * std::pow(std::fabs(error), power - 1.0f);
    return error < 0.0f ? -magnitude : magnitude;
}

}  // namespace

float positionLoss(const FloatNetwork& network, const PositionFeatures& position,
                   const LossShape& shape, float* accumulators) {
    const float prediction = sigmoid(network.evaluate(position, accumulators));
    return lossOf(prediction - blendedTarget(position, shape), shape.power);
}

// The scratch holds 2H accumulator values and then 2H deltas, and is reused by each add, so two
// threads cannot share a chunk.
ChunkGradient::ChunkGradient(const FloatNetwork& network)
    : values(network.size(), 0.0f),
      touchedRows(nnue::INPUTS, 0),
      scratch_(std::size_t(4) * network.hidden()) {}

namespace {

// The sanitizers' runtimes are not up yet when the loader picks a clone; their
// builds run the portable loop alone.
#ifdef TARN_VECTOR_CLONES
#define VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define VECTOR_CLONES
#endif

// The trainer's one hot loop, cloned for the vector units the machine may have:
// adds the position's gradient into `gradient` and returns its loss.
VECTOR_CLONES float addPosition(const FloatNetwork& network, const PositionFeatures& position,
                                const LossShape& shape, float weight, float* gradient,
                                std::uint8_t* touchedRows, float* scratch) {
    const int hidden = network.hidden();
    float* accumulators = scratch;
    float* deltas = accumulators + 2 * hidden;
    for (int side = 0; side < 2; ++side) {
        accumulate(network.values.data(), network.bias(), hidden, position.active[side].data(),
                   position.count, accumulators + side * hidden);
    }
    // The output's sigmoid(out * SCALE / 400) is sigmoid(out).
    const float prediction =
        sigmoid(network.outputBias(position.bucket) +
                activatedDot(accumulators, network.output(position.bucket), 2 * hidden));
    const float error = prediction - blendedTarget(position, shape);
    // The weighted loss's derivative by the raw output; the sigmoid adds the factor p * (1 - p).
    // With weight 1, power 2, prediction 0.75 and target 0.25 it is 1 * 0.75 * 0.25 = 0.1875.
    const float slope = weight * lossSlope(error, shape.power) * prediction * (1.0f - prediction);

    const float* outputWeights = network.output(position.bucket);
    float* outputGradient =
        gradient + network.outputOffset() + std::size_t(2) * hidden * position.bucket;
    gradient[network.outputBiasOffset() + position.bucket] += slope;
    for (int h = 0; h < 2 * hidden; ++h) {
        const float x = accumulators[h];
        const bool inside = x > 0.0f && x < 1.0f;
        // An output weight's derivative is its unit's activation, so these cases repeat screlu and
        // must change with it.
        outputGradient[h] += slope * (inside ? x * x : (x >= 1.0f ? 1.0f : 0.0f));
        // screlu is flat outside 0 to 1, so a unit there passes nothing back; inside, its slope is
        // 2x. A slope of 0.1, a weight of 0.5 and x = 0.4 give 0.04.
        deltas[h] = inside ? slope * outputWeights[h] * 2.0f * x : 0.0f;
    }
    float* biasGradient = gradient + network.biasOffset();
    // Both sides use the same biases and rows, so the deltas of both are added to them.
    for (int h = 0; h < hidden; ++h) biasGradient[h] += deltas[h] + deltas[hidden + h];
    for (int side = 0; side < 2; ++side) {
        const float* delta = deltas + side * hidden;
        for (int i = 0; i < position.count; ++i) {
            const int feature = position.active[side][i];
            // Without this mark clear would skip the row, and its gradient would leak into the
            // next sum.
            touchedRows[feature] = 1;
            float* row = gradient + std::size_t(feature) * hidden;
            for (int h = 0; h < hidden; ++h) row[h] += delta[h];
        }
    }
    return lossOf(error, shape.power);
}

}  // namespace

float ChunkGradient::add(const FloatNetwork& network, const PositionFeatures& position,
                         const LossShape& shape, float weight) {
    const float result = addPosition(network, position, shape, weight, values.data(),
                                     touchedRows.data(), scratch_.data());
    // The summed loss leaves out `weight`, which scales the gradient alone.
    loss += result;
    return result;
}

// The network only supplies the layout here, and must have the shape the chunk was built for.
void ChunkGradient::clear(const FloatNetwork& network) {
    const int hidden = network.hidden();
    for (int feature = 0; feature < nnue::INPUTS; ++feature) {
        if (!touchedRows[feature]) continue;
        std::fill_n(values.begin() + std::ptrdiff_t(feature) * hidden, hidden, 0.0f);
        touchedRows[feature] = 0;
    }
    // The biases and the output layer have no marks, so they are zeroed whole.
    std::fill(values.begin() + std::ptrdiff_t(network.biasOffset()), values.end(), 0.0f);
    loss = 0.0;
}

}  // namespace tarn
