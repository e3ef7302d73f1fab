#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nnue/built_in_network.h"

namespace tarn {

class Engine;

// The EvalFile word for the hand-written evaluation, with the Weights option's weights.
inline constexpr std::string_view HANDWRITTEN_EVALUATION_NAME = "handwritten";
// The option's default: the hand-written evaluation until a network has proven itself
// and is built in (then the built-in network's name).
inline constexpr std::string_view DEFAULT_EVAL_FILE = nnue::BUILT_IN_NETWORK_NAME;

// The modern search evaluates as the value says: "handwritten", the built-in network's
// name, or a network file. On success `told` is the line naming what was loaded; on a
// refusal the problem, and the engine keeps the evaluation it had.
std::optional<std::string> setEvalFile(Engine& engine, const std::string& value, std::string& told);

}  // namespace tarn
