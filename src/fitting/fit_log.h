#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "fitting/fitting.h"
#include "weights/fit_parameters.h"

namespace tarn {

inline constexpr const char* FIT_ERRORS_FILE = "errors.txt";
inline constexpr const char* WEIGHT_PATHS_FILE = "weight-paths.txt";

// errors.txt: "# pass training held-out K seconds", then a line per pass
// from pass 0, the start.
std::string errorsText(const FitState& state);

// weight-paths.txt: "# pass" and the 41 names, then a line per pass with
// every weight and piece value it ended with.
std::string weightPathsText(const FitState& state);

// One pass as the report and the plot read it back.
struct LoggedPass {
    int pass;
    double training;
    double heldOut;
    // K fitted to the pass's weights; 0 where the log does not say.
    double k = 0.0;
};

// Reads errors.txt; the reason when a line is not of it, or a number is not finite.
std::optional<std::string> readFitErrors(std::istream& in, std::vector<LoggedPass>& passes);

using WeightPath = std::vector<FitVector>;
// Reads weight-paths.txt: the values of each pass in pass order.
std::optional<std::string> readWeightPaths(std::istream& in, WeightPath& path);

}  // namespace tarn
