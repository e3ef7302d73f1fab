#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

class Engine;

// The Weights option's two words: the built-in copy of weights/tuned.txt (the default),
// and the evaluation's own built-in weights. Any other value names a file.
inline constexpr std::string_view SHIPPED_WEIGHTS_NAME = "tuned";
inline constexpr std::string_view BUILT_IN_WEIGHTS_NAME = "builtin";

// The engine evaluates with the named weights: "tuned", "builtin" (or an empty value, as
// before there were words), a weights file or a population file (its average). Returns
// the problem when the file cannot be read; the weights stay as they were then.
// A file named "default" in the folder is read for that value: the tools' word
// "default" names the built-in weights, and a GUI user who set it meant the file.
// What was loaded is `told`: its name and a digest of its values.
std::optional<std::string> setWeights(Engine& engine, const std::string& value, std::string& told);

// What setWeights did that the value alone does not say, for an info string: none
// for most values.
std::optional<std::string> weightsNote(const std::string& value);

}  // namespace tarn
