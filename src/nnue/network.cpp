/*
 * Builds a zero-filled network whose arrays have the sizes that shapeFault checks; 32 hidden and 1
 * bucket give 24576 input weights and 64 output weights.
 */
#include "nnue/network.h"

namespace tarn::nnue {

Network Network::zeros(int hidden, int buckets) {
    Network net;
    net.hidden = hidden;
    net.buckets = buckets;
    const auto h = static_cast<std::size_t>(hidden);
    const auto b = static_cast<std::size_t>(buckets);
    net.inputWeights.assign(INPUTS * h, 0);
    net.hiddenBiases.assign(h, 0);
    net.outputWeights.assign(b * 2 * h, 0);
    net.outputBiases.assign(b, 0);
    return net;
}

}  // namespace tarn::nnue
