// plot: pictures of the learning as an SVG file that any browser opens.
#include <iostream>
#include <sstream>

#include "commands.h"
#include "files/text_files.h"
#include "learning_files.h"
#include "reports/learning_plots.h"

namespace tarn::tool {

namespace {

// Draws learning curves from files on disk into one SVG. The arguments are first parsed into
// options, where an empty string means not given, then the statistics and the fit's errors are
// loaded, and the picture is built from both. The output file is replaced last, so a bad argument
// or unreadable input ends the command before the old picture is touched.
struct PlotOptions {
    std::string evolution;
    std::string errors;
    std::string fit;
    std::string out;
};

std::optional<std::string> readPlotOptions(const Arguments& args, PlotOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The old form "plot FILE" named the statistics file without its option.
        if (!args[i].starts_with("--")) {
            return "unexpected argument '" + args[i] +
                   "' (a statistics file goes after --evolution: --evolution " + args[i] + ")";
        }
        // Each option here takes a value, so this one check lets every branch below step onto
        // args[i + 1] without a bounds test of its own.
        if (i + 1 >= args.size()) return "missing value after " + args[i];
        if (args[i] == "--evolution") {
            options.evolution = args[++i];
        } else if (args[i] == "--errors") {
            options.errors = args[++i];
        } else if (args[i] == "--fit") {
            options.fit = args[++i];
        } else if (args[i] == "--out") {
            options.out = args[++i];
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
    }
    // An output alone is not enough: at least one source must be named, or there would be nothing
    // to draw.
    if (options.out.empty() ||
        (options.evolution.empty() && options.errors.empty() && options.fit.empty())) {
        return "expected [--evolution average_and_desviation.txt] [--errors DIR/errors.txt | "
               "--fit DIR] --out FILE.svg";
    }
    // Both options fill the same FitLog, so one run can show one of them.
    if (!options.errors.empty() && !options.fit.empty()) return "--errors or --fit, not both";
    return std::nullopt;
}

}  // namespace

int plotCommand(const Arguments& args) {
    PlotOptions options;
    if (const auto error = readPlotOptions(args, options)) return fail(*error);
    std::vector<GenerationReport> reports;
    FitLog fit;
    if (auto error = readEvolution(options.evolution, reports)) return fail(*error);
    if (auto error = readFit(options.errors, options.fit, fit)) return fail(*error);
    if (auto error = replaceFileOrFail(options.out, learningSvg(reports, fit))) return fail(*error);
    std::cout << options.out << ": " << reports.size() << " statistics reports, "
              << fit.errors.size() << " passes of the fit\n";
    return 0;
}

}  // namespace tarn::tool
