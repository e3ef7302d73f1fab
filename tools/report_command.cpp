// report: one HTML page of what a tuning run learnt.
#include <iostream>
#include <sstream>

#include "commands.h"
#include "files/text_files.h"
#include "learning_files.h"
#include "reports/run_report.h"
#include "sprt_option.h"
#include "training/loss_log.h"

namespace tarn::tool {

namespace {

// Tens of thousands of games.
constexpr std::size_t MATCH_LOG_LIMIT = 256 << 20;
// A line per epoch.
constexpr std::size_t LOSSES_LIMIT = 16 << 20;

// An empty path means that the option was not given, and its part of the report stays empty. The
// SPRT bounds have defaults, so a match can be reported without --sprt.
struct ReportOptions {
    std::string fit;
    std::string match;
    std::string evolution;
    std::string training;
    std::string spsa;
    std::string out;
    Sprt sprt{0, 10};
};

// Turns the arguments into options and returns a message for the first one that does not fit. A
// repeated option overwrites the earlier value.
std::optional<std::string> readReportOptions(const Arguments& args, ReportOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Handled before the shared check below because --sprt takes two numbers, ELO0 and ELO1,
        // and has a reader of its own that gets the index.
        if (args[i] == "--sprt") {
            if (auto error = readSprtOption(args, i, options.sprt)) return error;
            continue;
        }
        if (i + 1 >= args.size()) return "missing value after " + args[i];
        if (args[i] == "--fit") {
            options.fit = args[++i];
        } else if (args[i] == "--match") {
            options.match = args[++i];
        } else if (args[i] == "--evolution") {
            options.evolution = args[++i];
        } else if (args[i] == "--train") {
            options.training = args[++i];
        } else if (args[i] == "--spsa") {
            options.spsa = args[++i];
        } else if (args[i] == "--out") {
            options.out = args[++i];
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
    }
    // --sprt does not count as a source: it says how to judge a match and brings no data itself.
    if (options.out.empty() ||
        (options.fit.empty() && options.match.empty() && options.evolution.empty() &&
         options.training.empty() && options.spsa.empty())) {
        return "expected [--fit DIR] [--match FILE.pgn [--sprt ELO0 ELO1]] "
               "[--evolution average_and_desviation.txt] [--train DIR] [--spsa DIR] --out "
               "FILE.html";
    }
    return std::nullopt;
}

// An empty path leaves `match` without a value, which keeps "no match asked for" apart from a
// match log with zero games. The log is parsed into a local first, so `match` is set only after
// the whole text was read without error.
std::optional<std::string> readMatch(const std::string& path, std::optional<MatchLog>& match) {
    if (path.empty()) return std::nullopt;
    std::string text;
    if (auto error = readWholeRegularFile(path, MATCH_LOG_LIMIT, text)) return error;
    std::istringstream in(text);
    MatchLog log;
    if (auto error = readMatchLog(in, log)) return path + ": " + *error;
    match = log;
    return std::nullopt;
}

// A training run's losses.txt, from its directory; nothing to do for an empty path.
std::optional<std::string> readTraining(const std::string& directory,
                                        std::vector<EpochLoss>& losses) {
    if (directory.empty()) return std::nullopt;
    const std::filesystem::path path = std::filesystem::path(directory) / LOSSES_FILE;
    std::string text;
    if (auto error = readWholeRegularFile(path, LOSSES_LIMIT, text)) return error;
    std::istringstream in(text);
    if (auto error = readLosses(in, losses)) return path.string() + ": " + *error;
    // A file without epochs is an error here, because an empty vector in the report data already
    // stands for a run that was not asked for.
    if (losses.empty()) return path.string() + ": no epoch finished yet";
    return std::nullopt;
}

// An SPSA run's paths.txt, from its directory; nothing to do for an empty path.
std::optional<std::string> readSpsa(const std::string& directory, SpsaPaths& paths) {
    if (directory.empty()) return std::nullopt;
    const std::filesystem::path path = std::filesystem::path(directory) / "paths.txt";
    std::string text;
    // Shares the match log's limit, 256 << 20 = 268435456 bytes.
    if (auto error = readWholeRegularFile(path, MATCH_LOG_LIMIT, text)) return error;
    if (auto error = readSpsaPaths(text, paths)) return path.string() + ": " + *error;
    if (paths.values.empty()) return path.string() + ": no iteration yet";
    return std::nullopt;
}

}  // namespace

// Gathers the sources one after another into ReportData and renders the page at the end. The first
// source that fails ends the command, and since the output is replaced after all the reads, an
// earlier report stays as it was.
int reportCommand(const Arguments& args) {
    ReportOptions options;
    if (const auto error = readReportOptions(args, options)) return fail(*error);
    ReportData data;
    data.fitSource = options.fit;
    data.matchSource = options.match;
    data.evolutionSource = options.evolution;
    data.sprt = options.sprt;
    // The first argument is the path of a single errors file, which plot offers as --errors; this
    // command takes the fit by its directory alone, so it passes an empty one.
    if (auto error = readFit("", options.fit, data.fit)) return fail(*error);
    if (auto error = readMatch(options.match, data.match)) return fail(*error);
    if (auto error = readEvolution(options.evolution, data.evolution)) return fail(*error);
    data.trainingSource = options.training;
    if (auto error = readTraining(options.training, data.training)) return fail(*error);
    data.spsaSource = options.spsa;
    if (auto error = readSpsa(options.spsa, data.spsa)) return fail(*error);
    if (auto error = replaceFileOrFail(options.out, reportHtml(data))) return fail(*error);
    std::cout << options.out << ": " << data.fit.errors.size() << " passes of the fit, "
              << (data.match ? data.match->games.size() : 0) << " match games, "
              << data.evolution.size() << " statistics reports, " << data.training.size()
              << " epochs of training";
    // The count printed is one less than the number of stored values: 101 values print 100
    // iterations. The size is unsigned, so without the empty test a report with no SPSA run would
    // wrap round to a huge number.
    if (!data.spsa.values.empty())
        std::cout << ", " << data.spsa.values.size() - 1 << " iterations of SPSA";
    std::cout << '\n';
    return 0;
}

}  // namespace tarn::tool
