#pragma once

#include <string_view>

namespace tarn {

// How the engine names itself to a GUI, in either protocol.
inline constexpr std::string_view ENGINE_NAME = "Tarn 0.8 Rev 5 QX";
inline constexpr std::string_view ENGINE_AUTHOR = "Ilmar Voss";

}  // namespace tarn
