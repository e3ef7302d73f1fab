#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/learning_plots.h"
#include "reports/match_log.h"
#include "spsa/spsa_run.h"
#include "training/trainer.h"

namespace tarn {

// What a report page shows: any of a fit's log, a match's games and the
// evolution's statistics reports, with the files they came from.
struct ReportData {
    std::string fitSource;
    FitLog fit;
    std::string matchSource;
    std::optional<MatchLog> match;
    Sprt sprt{0, 10};
    std::string evolutionSource;
    std::vector<GenerationReport> evolution;
    std::string trainingSource;
    std::vector<EpochLoss> training;
    std::string spsaSource;
    SpsaPaths spsa;
};

// One self-contained HTML page (no scripts, styles or pictures from
// elsewhere): a summary, then a section per kind of data given (a fit, a
// match, the evolution, a network's training, an SPSA run of the search constants) with its charts;
// the charts are inline SVG.
std::string reportHtml(const ReportData& data);

// The pass with the least held-out error (the least training error when
// nothing was held out), the first of equals, as the fit chose it.
int bestPassOf(const std::vector<LoggedPass>& errors);

}  // namespace tarn
