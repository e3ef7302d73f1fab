#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "fitting/fit_checkpoint.h"

namespace tarn::tool {

// What "tune" is told: the files, where its results go, how it reads and fits.
struct TuneOptions {
    std::vector<std::string> files;
    std::filesystem::path out;
    int threads = 4;
    bool resume = false;
    // Where the labelled quiet positions go as EPD, when named.
    std::string exportEpd;
    // The fit's own options, the positions' choice and the start weights: from
    // the command line, or from the checkpoint of a resumed run.
    FitCheckpoint fit;
    EvaluationParameters start;
};

// The reason when the arguments are malformed.
std::optional<std::string> readTuneOptions(const Arguments& args, TuneOptions& options);

// A resumed run takes its options and start weights from the checkpoint in
// its --out directory; --passes may raise the number of passes. The reason
// when there is no checkpoint or an option would change the fit.
std::optional<std::string> resumeFrom(const Arguments& args, TuneOptions& options);

// The output directory, made when missing; its parent must exist.
std::optional<std::string> makeOutputDirectory(const std::filesystem::path& out);

inline constexpr const char* CHECKPOINT_FILE = "checkpoint.txt";

}  // namespace tarn::tool
