#pragma once

#include <optional>
#include <string>

namespace tarn {

class Engine;

// The engine evaluates with the weights of a weights file or a population file
// (its average); an empty path stands for the built-in weights. Returns the
// problem when the file cannot be read; the weights stay as they were then.
std::optional<std::string> setWeights(Engine& engine, const std::string& path);

}  // namespace tarn
