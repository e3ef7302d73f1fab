// tune's arguments and the resume from a checkpoint.
#include "tune_options.h"

#include <sstream>

#include "files/text_files.h"
#include "weights/fit_parameters.h"

namespace tarn::tool {

namespace {

// A checkpoint holds a few lines per pass; a fit of many passes stays far below this.
constexpr std::size_t CHECKPOINT_LIMIT = 16 << 20;

// The options that shape the fit: a resumed run keeps the checkpoint's.
constexpr const char* FIT_SHAPING[] = {
    "--weights",  "--held-out",   "--seed",         "--penalty",     "--rate",   "--steps",
    "--patience", "--skip-plies", "--piece-values", "--extra-terms", "--freeze", "--bounds"};

// Gives one part more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part. The parts are views into text, whose characters must outlive them.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos;) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// The fit index a name gives, or the reason.
std::optional<std::string> indexNamed(std::string_view name, int& index) {
    // A negative index is how the lookup says that no parameter has this name.
    index = fitParameterIndex(name);
    if (index >= 0) return std::nullopt;
    return "unknown weight '" + std::string(name) + "'";
}

// "NAME,NAME": the parameters kept at their start.
std::optional<std::string> readFrozen(std::string_view text, FitOptions& fit) {
    // An empty part, as after a trailing comma, is looked up like any other name. Indexes are
    // appended, so a repeated --freeze adds to the list.
    for (const std::string_view name : splitAt(text, ',')) {
        int index = 0;
        if (auto error = indexNamed(name, index)) return "--freeze: " + *error;
        fit.frozen.push_back(index);
    }
    return std::nullopt;
}

// "NAME=LO:HI,...": ranges within each parameter's own.
std::optional<std::string> readBounds(std::string_view text, FitOptions& fit) {
    for (const std::string_view item : splitAt(text, ',')) {
        const std::size_t equals = item.find('=');
        // The search starts at the equals sign, so a colon before it does not count. Without an
        // equals sign it starts at npos and finds nothing.
        const std::size_t colon = item.find(':', equals);
        int index = 0;
        if (equals == std::string_view::npos || colon == std::string_view::npos)
            return "--bounds: '" + std::string(item) + "' is not NAME=LO:HI";
        if (auto error = indexNamed(item.substr(0, equals), index)) return "--bounds: " + *error;
        // Asked only after the name is known to be good, since the index must be valid here.
        const ParameterRange own = fitParameterRange(index);
        // For "a=10:90" equals is 1 and colon is 4, so LO is the 4 - 1 - 1 = 2 characters "10",
        // and HI is the rest, "90".
        const auto lowest =
            readNumber(item.substr(equals + 1, colon - equals - 1), own.lowest, own.highest);
        const auto highest = readNumber(item.substr(colon + 1), own.lowest, own.highest);
        // Equal ends are allowed and leave the parameter a single value. Either number is refused
        // when it lies outside the parameter's own range.
        if (!lowest || !highest || *lowest > *highest) {
            return "--bounds: bad range in '" + std::string(item) + "' (LO <= HI, within " +
                   std::to_string(own.lowest) + " to " + std::to_string(own.highest) + ")";
        }
        fit.bounds.push_back({index, ParameterRange{*lowest, *highest}});
    }
    return std::nullopt;
}

}  // namespace

// Only reads what was given and does not judge whether it goes with --resume; resumeFrom does that
// afterwards, and needs the directory and pass limit stored here.
std::optional<std::string> readTuneOptions(const Arguments& args, TuneOptions& options) {
    FitOptions& fit = options.fit.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        const std::string& name = args[i];
        if (name == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (name == "--threads") {
            error = readOption(args, i, options.threads, 1, 256);
        } else if (name == "--passes") {
            // 0 is allowed: such a run only measures the start weights and writes them out.
            error = readOption(args, i, fit.maxPasses, 0, 10000);
        } else if (name == "--patience") {
            error = readOption(args, i, fit.patience, 1, 10000);
        } else if (name == "--steps") {
            error = readOption(args, i, fit.stepsPerPass, 1, 100000);
        } else if (name == "--rate") {
            error = readOption(args, i, fit.rate, 0.001, 100.0);
        } else if (name == "--penalty") {
            error = readOption(args, i, fit.penalty, 0.0, 1e6);
        } else if (name == "--piece-values") {
            fit.pieceValues = true;
        } else if (name == "--extra-terms") {
            fit.extraTerms = true;
        } else if (name == "--held-out") {
            int percent = 0;
            error = readOption(args, i, percent, 0, 50);
            // Given in percent but kept as a fraction: 20 becomes 0.2.
            options.fit.choice.share = percent / 100.0;
        } else if (name == "--seed") {
            error = readOption(args, i, options.fit.choice.seed, 0u, UINT32_MAX);
        } else if (name == "--skip-plies") {
            error = readOption(args, i, options.fit.filter.skipPlies, 0, 1000);
        } else if (name == "--weights") {
            error = readWeightsOption(args, i, options.start);
        } else if (name == "--resume") {
            options.resume = true;
        } else if (name == "--freeze" && i + 1 < args.size()) {
            // For this option, --bounds, --export-epd and --out, a missing value skips the branch,
            // and the name is reported as an unexpected argument.
            error = readFrozen(args[++i], fit);
        } else if (name == "--bounds" && i + 1 < args.size()) {
            error = readBounds(args[++i], fit);
        } else if (name == "--export-epd" && i + 1 < args.size()) {
            options.exportEpd = args[++i];
        } else if (!name.starts_with("--")) {
            options.files.push_back(name);
        } else {
            return "unexpected argument '" + name + "'";
        }
        if (error) return error;
    }
    // A resumed run needs both too: the directory holds its checkpoint, and the positions are read
    // again from the files.
    if (options.files.empty() || options.out.empty()) return "expected FILE... --out DIR";
    return std::nullopt;
}

std::optional<std::string> resumeFrom(const Arguments& args, TuneOptions& options) {
    for (const std::string& argument : args) {
        for (const char* shaping : FIT_SHAPING) {
            // Compares the raw arguments, because the parsed options no longer show whether a
            // value was given or is the default.
            if (argument == shaping) {
                return argument + " does not go with --resume: the checkpoint holds the fit's " +
                       "options";
            }
        }
    }
    const std::filesystem::path path = options.out / CHECKPOINT_FILE;
    const std::optional<std::string> text = readRegularFile(path, CHECKPOINT_LIMIT);
    if (!text) return "cannot resume: cannot read " + path.string();
    std::istringstream in(*text);
    FitCheckpoint checkpoint;
    // Parsed into a local object, so options stays as it was when the text is malformed.
    if (auto error = parseCheckpoint(in, checkpoint)) return path.string() + ": " + *error;
    // Only the number of passes may change: a fit that ran out of them goes on.
    bool passesGiven = false;
    for (const std::string& argument : args) passesGiven = passesGiven || argument == "--passes";
    // Copied only when --passes was given, or the default would replace the checkpoint's limit.
    // This must come before options.fit is overwritten below.
    if (passesGiven) checkpoint.options.maxPasses = options.fit.options.maxPasses;
    // The weights of pass 0, not the best ones: the positions are resolved with the start weights,
    // and others could give positions that no longer match the checkpoint's fingerprint. The
    // current weights come along in the state.
    options.start = checkpoint.state.passes.front().weights;
    // Replaces the fit's options, filter, choice and state in one go; files, directory, threads
    // and the EPD export stay as the command line gave them.
    options.fit = checkpoint;
    return std::nullopt;
}

std::optional<std::string> makeOutputDirectory(const std::filesystem::path& named) {
    // "fit/" names the directory "fit".
    const std::filesystem::path out = named.has_filename() ? named : named.parent_path();
    std::error_code error;
    // An existing directory is accepted with whatever it holds, which a resume depends on.
    if (std::filesystem::is_directory(out, error)) return std::nullopt;
    // As selfplay, match and plot: a missing parent is not made.
    const std::filesystem::path parent =
        out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    // For a bare name like "fit" the parent is the current directory; for "runs/fit" it is "runs",
    // which must exist.
    if (!std::filesystem::is_directory(parent, error)) {
        return "cannot write " + out.string() + ": no directory " + parent.string();
    }
    // create_directory can return false without an error code, so the system's reason is added
    // only when there is one.
    if (!std::filesystem::create_directory(out, error) || error) {
        return "cannot make " + out.string() + (error ? ": " + error.message() : "");
    }
    return std::nullopt;
}

}  // namespace tarn::tool
