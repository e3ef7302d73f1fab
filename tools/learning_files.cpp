// The learning's files as plot and report read them: regular files only, and
// only as large as a long run writes them.
#include "learning_files.h"

#include <filesystem>
#include <sstream>

#include "files/text_files.h"
#include "fitting/fit_checkpoint.h"
#include "tune_options.h"

namespace tarn::tool {

namespace {

// About 1.3 KB per generation: tens of thousands of generations.
constexpr std::size_t STATISTICS_LIMIT = 64 << 20;
constexpr std::size_t FIT_LOG_LIMIT = 16 << 20;

// Reads the file with the reader, or says why not.
template <typename Data, typename Reader>
std::optional<std::string> readWith(const std::filesystem::path& path, std::size_t limit,
                                    Data& data, Reader reader) {
    std::string text;
    if (auto error = readWholeRegularFile(path, limit, text)) return error;
    std::istringstream in(text);
    if (auto error = reader(in, data)) return path.string() + ": " + *error;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readEvolution(const std::string& path,
                                         std::vector<GenerationReport>& reports) {
    if (path.empty()) return std::nullopt;
    if (auto error = readWith(path, STATISTICS_LIMIT, reports, readGenerationReports)) return error;
    if (reports.empty()) return path + ": no complete statistics report";
    return std::nullopt;
}

std::optional<std::string> readFit(const std::string& errorsPath, const std::string& directory,
                                   FitLog& fit) {
    if (!errorsPath.empty()) return readWith(errorsPath, FIT_LOG_LIMIT, fit.errors, readFitErrors);
    if (directory.empty()) return std::nullopt;
    const std::filesystem::path dir{directory};
    if (auto error = readWith(dir / FIT_ERRORS_FILE, FIT_LOG_LIMIT, fit.errors, readFitErrors))
        return error;
    std::error_code exists;
    // The checkpoint names the positions; a page without them is still a page.
    FitCheckpoint checkpoint;
    if (!readWith(dir / CHECKPOINT_FILE, FIT_LOG_LIMIT, checkpoint, parseCheckpoint)) {
        fit.trainingPositions = checkpoint.trainingPositions;
        fit.heldOutPositions = checkpoint.heldOutPositions;
    }
    if (!std::filesystem::exists(dir / WEIGHT_PATHS_FILE, exists)) return std::nullopt;
    return readWith(dir / WEIGHT_PATHS_FILE, FIT_LOG_LIMIT, fit.paths, readWeightPaths);
}

}  // namespace tarn::tool
