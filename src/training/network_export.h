#pragma once

#include <string>

#include "nnue/network.h"
#include "training/float_network.h"

namespace tarn {

// The integer network the engine runs: each weight rounded at its scale, the
// output weights clamped to the int16 product's bound; the description cut at
// a character to the file's limit.
nnue::Network quantise(const FloatNetwork& network, const std::string& description);

}  // namespace tarn
