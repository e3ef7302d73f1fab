#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/learning_plots.h"

namespace tarn::tool {

// The evolution's statistics reports from the file; nothing to do for an empty path.
std::optional<std::string> readEvolution(const std::string& path,
                                         std::vector<GenerationReport>& reports);

// The fit's log: from an errors file alone, or from a fit's directory (its
// errors.txt and, where it is there, weight-paths.txt). Nothing to do for two
// empty paths.
std::optional<std::string> readFit(const std::string& errorsPath, const std::string& directory,
                                   FitLog& fit);

}  // namespace tarn::tool
