#pragma once

#include <string_view>

namespace tarn::nnue {

// The file name the built-in network goes by, wherever the program starts.
inline constexpr std::string_view BUILT_IN_NETWORK_NAME = "default.nnue";

// The bytes of networks/default.nnue as the build found it; empty when the
// repository held none.
std::string_view builtInNetworkBytes();

}  // namespace tarn::nnue
