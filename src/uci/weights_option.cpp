#include "uci/weights_option.h"

#include <memory>

#include "classic/search.h"
#include "engine/engine.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "uci/shipped_weights.h"
#include "weights/weights_file.h"

namespace tarn {

std::optional<std::string> setWeights(Engine& engine, const std::string& value) {
    EvaluationParameters weights;
    if (value == SHIPPED_WEIGHTS_NAME) {
        weights = shippedWeights();
    } else if (!value.empty() && value != BUILT_IN_WEIGHTS_NAME) {
        if (const auto error = loadWeights(value, weights)) return "Weights: " + *error;
    }
    engine.search->evaluation = std::make_unique<Evaluation>(weights);
    return std::nullopt;
}

}  // namespace tarn
