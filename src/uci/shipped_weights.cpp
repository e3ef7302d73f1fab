#include "uci/shipped_weights.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "weights/weights_file.h"

namespace tarn {

extern const char SHIPPED_WEIGHTS_TEXT[];

std::string_view shippedWeightsText() {
    return SHIPPED_WEIGHTS_TEXT;
}

EvaluationParameters shippedWeights() {
    EvaluationParameters weights;
    std::istringstream in{std::string(shippedWeightsText())};
    // The build copied a file the tests read back; a broken copy is a broken build.
    if (const auto error = parseWeights(in, weights)) {
        std::cerr << "shipped weights: " << *error << '\n';
        std::abort();
    }
    return weights;
}

}  // namespace tarn
