#include "uci/weights_option.h"

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "eval/evaluation_parameters.h"
#include "uci/shipped_weights.h"
#include "weights/weights_file.h"

namespace tarn {

namespace {

constexpr std::string_view TOOLS_DEFAULT_NAME = "default";
// A value is a path, which a GUI may send of any length: a message shows its start.
constexpr std::size_t SHOWN_VALUE = 200;

bool defaultIsAFile(const std::string& value) {
    std::error_code error;
    return value == TOOLS_DEFAULT_NAME &&
           std::filesystem::is_regular_file(std::string(TOOLS_DEFAULT_NAME), error);
}

}  // namespace

std::optional<std::string> setWeights(Engine& engine, const std::string& value) {
    EvaluationParameters weights;
    if (value == SHIPPED_WEIGHTS_NAME) {
        weights = shippedWeights();
    } else if (!value.empty() && value != BUILT_IN_WEIGHTS_NAME) {
        const std::string name = defaultIsAFile(value) ? "./" + value : value;
        if (const auto error = loadWeights(name, weights)) {
            if (error->size() <= SHOWN_VALUE) return "Weights: " + *error;
            return "Weights: " + error->substr(0, SHOWN_VALUE) + "...";
        }
    }
    engine.setWeights(weights);
    return std::nullopt;
}

std::optional<std::string> weightsNote(const std::string& value) {
    if (!defaultIsAFile(value)) return std::nullopt;
    return "Weights: default read from the file ./default; builtin names the built-in weights";
}

}  // namespace tarn
