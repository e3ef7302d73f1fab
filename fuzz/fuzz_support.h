#pragma once

#include <cstdlib>

namespace tarn::fuzz {

// Stops the run loudly when a property fails, so libFuzzer keeps the input.
inline void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace tarn::fuzz
