#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "eval/evaluation_parameters.h"
#include "fitting/fit_log.h"
#include "reports/svg_chart.h"
#include "spsa/spsa_run.h"
#include "training/trainer.h"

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
// the end of the file is left out. The reason when a line is not of the format
// or holds a number that is not finite.
std::optional<std::string> readGenerationReports(std::istream& in,
                                                 std::vector<GenerationReport>& reports);

// What the fitting tuner logged: its errors per pass and, where there is the
// file, the weights of every pass.
struct FitLog {
    std::vector<LoggedPass> errors;
    WeightPath paths;
    // The positions the fit learnt from and held out, where its checkpoint says; 0 otherwise.
    std::size_t trainingPositions = 0;
    std::size_t heldOutPositions = 0;
};

// The evolution's charts: per weight its mean over the generations, one
// standard deviation either side and the default; then the population's
// total deviation, its axis from 0.
std::vector<Chart> weightEvolutionCharts(const std::vector<GenerationReport>& reports);
Chart totalDeviationChart(const std::vector<GenerationReport>& reports);
// The fit's training and held-out error per pass.
Chart fitErrorChart(const std::vector<LoggedPass>& errors);
// A network's training and held-out loss per epoch, and its learning rate.
Chart trainingLossChart(const std::vector<EpochLoss>& losses);
Chart learningRateChart(const std::vector<EpochLoss>& losses);
// Per weight and piece value its value after each pass against its default.
// With `kept`, that pass is marked on every chart: the values the fit keeps.
std::vector<Chart> weightPathCharts(const WeightPath& paths, std::optional<int> kept = {});

// Per search constant of an SPSA run its value after each iteration against its
// default.
std::vector<Chart> spsaPathCharts(const SpsaPaths& paths);

// The legend that small charts of one kind share.
std::vector<ChartLine> evolutionLegend();
std::vector<ChartLine> weightPathLegend(bool kept = false);
std::vector<ChartLine> spsaPathLegend();

// An SVG document of all the charts there is data for.
std::string learningSvg(const std::vector<GenerationReport>& reports, const FitLog& fit);

}  // namespace tarn
