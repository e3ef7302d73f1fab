#include "training/network_export.h"

#include <algorithm>
#include <cmath>

#include "training/byte_writer.h"

namespace tarn {

namespace {

constexpr std::size_t DESCRIPTION_LIMIT = 4096;

template <typename Integer>
Integer rounded(double value, double low, double high) {
    return static_cast<Integer>(std::clamp(std::round(value), low, high));
}

}  // namespace

QuantisedNetwork quantise(const FloatNetwork& network) {
    QuantisedNetwork q;
    q.hidden = network.hidden();
    q.buckets = network.buckets();
    const float* values = network.values.data();
    const auto int16 = [](double value) { return rounded<std::int16_t>(value, -32767, 32767); };
    for (std::size_t i = 0; i < network.biasOffset(); ++i)
        q.rows.push_back(int16(values[i] * NETWORK_QA));
    for (std::size_t i = network.biasOffset(); i < network.outputOffset(); ++i)
        q.bias.push_back(int16(values[i] * NETWORK_QA));
    for (std::size_t i = network.outputOffset(); i < network.outputBiasOffset(); ++i)
        q.output.push_back(rounded<std::int16_t>(values[i] * NETWORK_QB, -127, 127));
    for (std::size_t i = network.outputBiasOffset(); i < network.size(); ++i) {
        q.outputBias.push_back(rounded<std::int32_t>(double(values[i]) * NETWORK_QA * NETWORK_QB,
                                                     -2147483647.0, 2147483647.0));
    }
    return q;
}

std::string networkFileBytes(const QuantisedNetwork& network, const std::string& description) {
    ByteWriter payload;
    payload.putArray(network.rows);
    payload.putArray(network.bias);
    payload.putArray(network.output);
    payload.putArray(network.outputBias);
    ByteWriter file;
    file.bytes.append("TARNNNUE", 8);
    for (const int field : {1, NETWORK_INPUTS, network.hidden, network.buckets, 1, NETWORK_QA,
                            NETWORK_QB, NETWORK_SCALE}) {
        file.put(static_cast<std::uint32_t>(field));
    }
    file.put(fnv1a64(payload.bytes));
    // Cut at a character's start, so that the text stays UTF-8.
    std::size_t length = std::min(description.size(), DESCRIPTION_LIMIT);
    while (length < description.size() && length > 0 &&
           (static_cast<unsigned char>(description[length]) & 0xC0) == 0x80) {
        --length;
    }
    file.putText(std::string_view(description).substr(0, length));
    file.bytes += payload.bytes;
    return std::move(file.bytes);
}

}  // namespace tarn
