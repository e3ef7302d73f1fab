#include "uci/weights_option.h"

#include <memory>

#include "engine/engine.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "search/search.h"
#include "tuning/weights_file.h"

namespace tarn {

std::optional<std::string> setWeights(Engine& engine, const std::string& path) {
    EvaluationParameters weights;
    if (!path.empty()) {
        if (const auto error = loadWeights(path, weights)) return "Weights: " + *error;
    }
    engine.search->evaluation = std::make_unique<Evaluation>(weights);
    return std::nullopt;
}

}  // namespace tarn
