/*
 * Turns the float model into the integer network. quantise takes the four parts in turn and
 * multiplies each by its scale: QA for the first layer and its biases, QB for the output weights,
 * and QA * QB for the output biases, the scale of a QA value times a QB weight.
 */
#include "training/network_export.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

template <typename Integer>
Integer rounded(double value, double low, double high) {
    // Halves go away from zero, 2.5 to 3. The clamp must come before the cast, as converting a
    // double beyond the integer's range is undefined.
    return static_cast<Integer>(std::clamp(std::round(value), low, high));
}

std::string cutDescription(const std::string& description) {
    std::size_t length = std::min<std::size_t>(description.size(), nnue::MAX_DESCRIPTION);
    // A byte of the form 10xxxxxx continues a UTF-8 character. If the first byte left out is one,
    // the cut is inside a character and moves back to its start, so that character is dropped
    // whole.
    while (length < description.size() && length > 0 &&
           (static_cast<unsigned char>(description[length]) & 0xC0) == 0x80) {
        --length;
    }
    return description.substr(0, length);
}

}  // namespace

nnue::Network quantise(const FloatNetwork& network, const std::string& description) {
    nnue::Network q = nnue::Network::zeros(network.hidden(), network.buckets());
    q.description = cutDescription(description);
    const float* values = network.values.data();
    const auto int16 = [](double value) { return rounded<std::int16_t>(value, -32767, 32767); };
    const double outputLimit = nnue::MAX_OUTPUT_WEIGHT;
    for (std::size_t i = 0; i < network.biasOffset(); ++i)
        q.inputWeights[i] = int16(values[i] * nnue::QA);
    for (std::size_t i = 0; i < std::size_t(network.hidden()); ++i)
        q.hiddenBiases[i] = int16(values[network.biasOffset() + i] * nnue::QA);
    for (std::size_t i = 0; i < network.outputBiasOffset() - network.outputOffset(); ++i) {
        q.outputWeights[i] = rounded<std::int16_t>(values[network.outputOffset() + i] * nnue::QB,
                                                   -outputLimit, outputLimit);
    }
    for (std::size_t i = 0; i < std::size_t(network.buckets()); ++i) {
        // Multiplied as double, since a float's 24 bits cannot hold every integer this large.
        const double scaled = double(values[network.outputBiasOffset() + i]) * nnue::QA * nnue::QB;
        q.outputBiases[i] = rounded<std::int32_t>(scaled, -2147483647.0, 2147483647.0);
    }
    return q;
}

}  // namespace tarn
