#pragma once

#include <string_view>

#include "eval/evaluation_parameters.h"

namespace tarn {

// weights/tuned.txt as it stood when Tarn was built: the UCI mode's default weights,
// there wherever Tarn is started from.
std::string_view shippedWeightsText();
EvaluationParameters shippedWeights();

}  // namespace tarn
