#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "eval/evaluation_parameters.h"

namespace tarn {

// One report of the evolution's statistics file: each weight's default, mean
// and standard deviation over the population, and the total deviation.
struct GenerationReport {
    double defaults[PARAMETER_COUNT];
    double means[PARAMETER_COUNT];
    double deviations[PARAMETER_COUNT];
    double total;
};

// The reports of "average_and_desviation.txt" in file order; a report cut off at
// the end of the file is left out. The reason when a line is not of the format.
std::optional<std::string> readGenerationReports(std::istream& in,
                                                 std::vector<GenerationReport>& reports);

// The tuner's error per pass from its "errors.txt" (pass 0 is the start).
std::optional<std::string> readFitErrors(std::istream& in, std::vector<double>& errors);

// An SVG document: for the evolution, one small chart per weight with its mean
// over the generations, a band of one standard deviation either side and the
// default as a dashed line, then the total deviation; for the tuner, its error
// per pass. Either part may be empty.
std::string learningSvg(const std::vector<GenerationReport>& reports,
                        const std::vector<double>& fitErrors);

}  // namespace tarn
