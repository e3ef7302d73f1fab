// tune: fits the 35 weights to the results of games.
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "board/random.h"
#include "commands.h"
#include "progress.h"
#include "search/search.h"
#include "tuning/fitting.h"
#include "tuning/population.h"
#include "tuning/text_files.h"
#include "tuning/tool_options.h"
#include "tuning/weights_file.h"

namespace tarn::tool {

namespace {

constexpr const char* WEIGHTS_FILE = "weights.txt";
constexpr const char* ERRORS_FILE = "errors.txt";

struct TuneOptions {
    std::vector<std::string> games;
    std::filesystem::path out;
    PositionFilter filter;
    FitOptions fit;
    int threads = 4;
    EvaluationParameters start;
};

std::optional<std::string> readTuneOptions(const Arguments& args, TuneOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (args[i] == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (args[i] == "--threads") {
            error = readOption(args, i, options.threads, 1, 256);
        } else if (args[i] == "--passes") {
            error = readOption(args, i, options.fit.maxPasses, 0, 1000);
        } else if (args[i] == "--step") {
            error = readOption(args, i, options.fit.firstStep, 1, 64);
        } else if (args[i] == "--skip-plies") {
            error = readOption(args, i, options.filter.skipPlies, 0, 1000);
        } else if (args[i] == "--weights") {
            error = readWeightsOption(args, i, options.start);
        } else if (!args[i].starts_with("--")) {
            options.games.push_back(args[i]);
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (options.games.empty() || options.out.empty()) return "expected FILE.pgn... --out DIR";
    return std::nullopt;
}

// Every game's quiet positions, resolved by the quiescence search with the start weights.
std::optional<std::string> readPositions(const TuneOptions& options,
                                         std::vector<TrainingPosition>& positions) {
    seedRandom(1);
    const auto search = std::make_unique<Search>(options.start);
    int used = 0, unfinished = 0, cutShort = 0, unreadable = 0;
    for (const std::string& path : options.games) {
        std::ifstream in(path);
        if (!in) return "cannot read " + path;
        PgnReader reader(in);
        for (PgnGame game; reader.next(game);) {
            switch (collectPositions(game, *search, options.filter, positions)) {
                case GameUse::USED:
                    ++used;
                    break;
                case GameUse::NO_RESULT:
                    ++unfinished;
                    break;
                case GameUse::CUT_SHORT:
                    ++used;
                    ++cutShort;
                    break;
                case GameUse::BAD_START:
                    ++unreadable;
                    break;
            }
        }
    }
    std::cout << used << " games, " << positions.size() << " quiet positions";
    if (unfinished > 0) std::cout << "; " << unfinished << " games without a result skipped";
    if (cutShort > 0) std::cout << "; " << cutShort << " games cut short at an unreadable move";
    if (unreadable > 0) std::cout << "; " << unreadable << " games with a bad FEN skipped";
    std::cout << '\n';
    if (positions.empty()) return "no positions to fit";
    return std::nullopt;
}

std::string errorsText(const FitResult& result) {
    std::ostringstream text;
    text << std::setprecision(9) << "# pass step error K changed seconds\n"
         << "0 0 " << result.errorBefore << ' ' << result.kBefore << " 0 0\n";
    for (const FitPass& pass : result.passes) {
        text << pass.pass << ' ' << pass.step << ' ' << pass.error << ' ' << pass.k << ' '
             << pass.changed << ' ' << std::setprecision(4) << pass.seconds << std::setprecision(9)
             << '\n';
    }
    return text.str();
}

void printChanges(const EvaluationParameters& before, const EvaluationParameters& after) {
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        if (before.getParameter(p) == after.getParameter(p)) continue;
        std::cout << "  " << parameterName(p) << ' ' << before.getParameter(p) << " -> "
                  << after.getParameter(p) << '\n';
    }
}

// The weights file, a population of 50 copies (so that "test" plays it) and the error per pass.
std::optional<std::string> writeResults(const TuneOptions& options, const FitResult& result) {
    if (auto error = writeWeightsFile(options.out / WEIGHTS_FILE, result.weights)) return error;
    Population population;
    population.fill(result.weights);
    std::ostringstream warnings;
    writeMembers(options.out / MEMBERS_FILE, population, 0, warnings);
    replaceFile(options.out / ERRORS_FILE, errorsText(result), warnings);
    if (!warnings.str().empty()) return warnings.str();
    return std::nullopt;
}

}  // namespace

int tuneCommand(const Arguments& args) {
    TuneOptions options;
    if (const auto error = readTuneOptions(args, options)) return fail(*error);
    std::error_code made;
    std::filesystem::create_directories(options.out, made);
    if (made) return fail("cannot make " + options.out.string());

    Progress reading("reading", 0);
    std::vector<TrainingPosition> positions;
    if (const auto error = readPositions(options, positions)) return fail(*error);
    std::cout << "read in " << Progress::clockText(reading.elapsed()) << '\n' << std::flush;

    const Fitter fitter(positions, options.threads);
    Progress progress("pass", options.fit.maxPasses);
    options.fit.onProgress = [&](const FitProgress& at) {
        // The rest of this pass at the last pass's pace, and the most the passes left can take.
        const double passLeft = at.passSeconds * (PARAMETER_COUNT - at.weight) / PARAMETER_COUNT;
        const double mostLeft = passLeft + at.passSeconds * (options.fit.maxPasses - at.pass);
        std::ostringstream detail;
        detail << std::setprecision(7) << "weight " << at.weight + 1 << "/35, error " << at.error;
        if (at.passSeconds > 0) {
            detail << ", pass done in ~" << Progress::clockText(passLeft) << ", all in at most "
                   << Progress::clockText(mostLeft);
        }
        progress.update(at.pass - 1, detail.str());
    };
    options.fit.onPass = [&](const FitPass& pass) {
        std::cout << std::setprecision(7) << "pass " << pass.pass << " step " << pass.step
                  << ": error " << pass.error << ", K " << pass.k << ", " << pass.changed
                  << " weights moved, " << Progress::clockText(pass.seconds) << '\n'
                  << std::flush;
    };
    const FitResult result = fitter.fit(options.start, options.fit);

    std::cout << std::setprecision(7) << "K " << result.k << "\nerror before " << result.errorBefore
              << "\nerror after  " << result.errorAfter << "\nchanged weights:\n";
    printChanges(options.start, result.weights);
    if (const auto error = writeResults(options, result)) return fail(*error);
    std::cout << "written " << (options.out / WEIGHTS_FILE).string() << ", "
              << (options.out / MEMBERS_FILE).string() << " and "
              << (options.out / ERRORS_FILE).string() << " in "
              << Progress::clockText(reading.elapsed()) << '\n';
    return 0;
}

}  // namespace tarn::tool
