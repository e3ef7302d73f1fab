#include "uci/weights_option.h"

#include <memory>

#include "engine/engine.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "search/search.h"

namespace tarn {

std::optional<std::string> setWeights(Engine& engine, const std::string& path) {
    const EvaluationParameters weights;
    if (!path.empty()) return "Weights: cannot read " + path;
    engine.search->evaluation = std::make_unique<Evaluation>(weights);
    return std::nullopt;
}

}  // namespace tarn
