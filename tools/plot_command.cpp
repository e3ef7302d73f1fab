// plot: pictures of the learning as an SVG file that any browser opens.
#include <fstream>
#include <iostream>

#include "commands.h"
#include "tuning/learning_plots.h"

namespace tarn::tool {

namespace {

struct PlotOptions {
    std::string evolution;
    std::string errors;
    std::string out;
};

std::optional<std::string> readPlotOptions(const Arguments& args, PlotOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return "missing value after " + args[i];
        if (args[i] == "--evolution") {
            options.evolution = args[++i];
        } else if (args[i] == "--errors") {
            options.errors = args[++i];
        } else if (args[i] == "--out") {
            options.out = args[++i];
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
    }
    if (options.out.empty() || (options.evolution.empty() && options.errors.empty())) {
        return "expected [--evolution average_and_desviation.txt] [--errors DIR/errors.txt] "
               "--out FILE.svg";
    }
    return std::nullopt;
}

// Reads the file with the reader, or says why not.
template <typename Data, typename Reader>
std::optional<std::string> readFile(const std::string& path, Data& data, Reader reader) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    if (auto error = reader(in, data)) return path + ": " + *error;
    return std::nullopt;
}

}  // namespace

int plotCommand(const Arguments& args) {
    PlotOptions options;
    if (const auto error = readPlotOptions(args, options)) return fail(*error);
    std::vector<GenerationReport> reports;
    std::vector<double> errors;
    if (auto error = readFile(options.evolution, reports, readGenerationReports))
        return fail(*error);
    if (auto error = readFile(options.errors, errors, readFitErrors)) return fail(*error);
    std::ofstream out(options.out, std::ios::trunc);
    out << learningSvg(reports, errors);
    out.close();
    if (!out) return fail("cannot write " + options.out);
    std::cout << options.out << ": " << reports.size() << " statistics reports, " << errors.size()
              << " tuner errors\n";
    return 0;
}

}  // namespace tarn::tool
