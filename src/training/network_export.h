#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "training/float_network.h"

namespace tarn {

// The integer network the engine runs, in the file's layout.
struct QuantisedNetwork {
    int hidden = 0;
    int buckets = 0;
    std::vector<std::int16_t> rows;        // [768][H], x QA
    std::vector<std::int16_t> bias;        // [H], x QA
    std::vector<std::int16_t> output;      // [B][2H], x QB, within +-127
    std::vector<std::int32_t> outputBias;  // [B], x QA x QB
};

QuantisedNetwork quantise(const FloatNetwork& network);

// The network file: header, description (cut to 4096 bytes), payload.
std::string networkFileBytes(const QuantisedNetwork& network, const std::string& description);

}  // namespace tarn
