/*
 * Reads the statistics reports of an evolution run and draws learning curves as SVG. Parsed
 * reports, fit logs, epoch losses and SPSA paths are each turned into Chart values by their own
 * function. learningSvg then stacks the evolution and fit charts down one page, with the small
 * ones in grids under a shared legend. Positions are plain offsets: each section is drawn at the
 * current top and its height is added before the next.
 */
#include "reports/learning_plots.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/words.h"
#include "weights/fit_parameters.h"

namespace tarn {

namespace {

constexpr int COLUMNS = 5;
constexpr double SMALL_WIDTH = 240;
constexpr double SMALL_HEIGHT = 180;
// A wide chart spans the five columns of a grid, 1200 units.
constexpr double WIDE_WIDTH = COLUMNS * SMALL_WIDTH;
constexpr double WIDE_HEIGHT = 300;
// The room above a grid; chartGrid places its title at 22 and the legend at 34 within it.
constexpr double HEADING = 40;

// Gives 0, 1, 2 and so on as x values, so the first report or pass sits at zero; a count of zero
// gives an empty axis.
std::vector<double> counting(std::size_t count) {
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<double>(i));
    return values;
}

Chart smallChart(const std::string& title, const std::string& xLabel,
                 const char* unit = "centipawns") {
    Chart chart = makeChart(title, xLabel, unit, SMALL_WIDTH, SMALL_HEIGHT);
    // The grid draws one legend for all its charts.
    chart.legend = false;
    return chart;
}

// Splits "p: default=D, av=M, sd=S" into its three numbers.
bool readWeightLine(const std::string& line, int& p, double& defaultValue, double& mean,
                    double& deviation) {
    // True when all four numbers were read. On failure some outputs may already have been set, so
    // the caller uses them just after success. The %lf format also takes "inf" and "nan", which
    // the caller refuses.
    return std::sscanf(line.c_str(), "%d: default=%lf, av=%lf, sd=%lf", &p, &defaultValue, &mean,
                       &deviation) == 4;
}

// The number after "TOTAL DESVIATION=", when that is all the line holds.
std::optional<double> totalOf(const std::string& line) {
    // The prefix is 17 characters long, and the caller has to check that it is there before
    // calling.
    const std::string text = line.substr(17);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end must be the end of the text:
    // "12.5x" is refused. Empty text needs its own test because there the two ends coincide.
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// A grid of charts from `top` down, with their shared legend above them; the
// height taken.
double chartGrid(std::ostringstream& svg, const std::string& heading,
                 const std::vector<ChartLine>& legend, const std::vector<Chart>& charts,
                 double top) {
    svg << "<text x='10' y='" << top + 22 << "' font-size='16' font-weight='bold'>"
        << escaped(heading) << "</text>\n"
        << legendSvg(legend, 14, top + 34);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        // Charts fill a row from left to right. Chart 7 goes to column 2 of row 1, at x = 480 and
        // 180 below the first row.
        svg << chartSvg(charts[i], static_cast<double>(i % COLUMNS) * SMALL_WIDTH,
                        top + HEADING + static_cast<double>(i / COLUMNS) * SMALL_HEIGHT);
    }
    // Rounds up, so 35 charts take 7 rows and 36 take 8. Seven rows with the heading are 1300
    // high.
    const std::size_t rows = (charts.size() + COLUMNS - 1) / COLUMNS;
    return HEADING + static_cast<double>(rows) * SMALL_HEIGHT;
}

}  // namespace

// Accepts reports in strict order: the weights numbered from 1 to PARAMETER_COUNT, then the total.
// A report is appended when its total arrives, so an unfinished one at the end is dropped without
// a fault. If a later line is bad, the complete reports before it stay in the vector.
std::optional<std::string> readGenerationReports(std::istream& in,
                                                 std::vector<GenerationReport>& reports) {
    GenerationReport report{};
    int expected = 1;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are skipped but still counted, which keeps the line number in a message true
        // to the file.
        if (line.empty()) continue;
        int p = 0;
        double defaultValue = 0, mean = 0, deviation = 0;
        const auto bad = [&](const char* what) {
            return "line " + std::to_string(number) + what + printableExcerpt(line);
        };
        // The total is accepted after the last weight and not before, so a report with a weight
        // missing cannot be stored.
        if (line.starts_with("TOTAL DESVIATION=") && expected == PARAMETER_COUNT + 1 &&
            totalOf(line)) {
            report.total = *totalOf(line);
            if (!std::isfinite(report.total)) return bad(" holds a number that is not finite: ");
            reports.push_back(report);
            // The same report object is filled again; no old values survive, as all the weights
            // must be read before the next total counts.
            expected = 1;
        } else if (readWeightLine(line, p, defaultValue, mean, deviation) && p == expected) {
            // One infinite or undefined value would spoil the range of a chart.
            if (!std::isfinite(defaultValue) || !std::isfinite(mean) || !std::isfinite(deviation))
                return bad(" holds a number that is not finite: ");
            report.defaults[p - 1] = defaultValue;
            report.means[p - 1] = mean;
            report.deviations[p - 1] = deviation;
            ++expected;
        } else if (!in.eof()) {
            // Only a last line without its line end may be cut off: the run is still writing it.
            return bad(" is not of a statistics report: ");
        }
    }
    return std::nullopt;
}

// The entries have no points and serve as a key; their colours must agree with those in
// weightEvolutionCharts.
std::vector<ChartLine> evolutionLegend() {
    return {{"mean of the population", {}, {}, colours::BLUE},
            {"one standard deviation either side", {}, {}, colours::SKY},
            {"default", {}, {}, colours::VERMILLION, true}};
}

std::vector<ChartLine> weightPathLegend(bool kept) {
    std::vector<ChartLine> legend = {{"value after each pass", {}, {}, colours::BLUE},
                                     {"default", {}, {}, colours::VERMILLION, true}};
    // Matches the single orange point that weightPathCharts adds for the kept pass.
    if (kept) legend.push_back({"the kept pass", {}, {}, colours::ORANGE, false, true});
    return legend;
}

// Makes one chart per weight, in parameter order, each with one point per report. The titles count
// from 1 like the lines of the reports.
std::vector<Chart> weightEvolutionCharts(const std::vector<GenerationReport>& reports) {
    std::vector<Chart> charts;
    const std::vector<double> x = counting(reports.size());
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        Chart chart = smallChart(
            std::to_string(p + 1) + " " + std::string(parameterName(static_cast<std::uint32_t>(p))),
            "generation");
        ChartBand band{"", x, {}, {}, colours::SKY};
        ChartLine mean{"", x, {}, colours::BLUE};
        for (const GenerationReport& report : reports) {
            // The band runs one deviation to each side: a mean of 30 with a deviation of 4 is
            // drawn from 26 to 34.
            band.low.push_back(report.means[p] - report.deviations[p]);
            band.high.push_back(report.means[p] + report.deviations[p]);
            mean.y.push_back(report.means[p]);
        }
        // The default is taken from the first report and assumed to hold for the later ones;
        // without reports it is zero.
        const double defaultValue = reports.empty() ? 0.0 : reports.front().defaults[p];
        chart.bands.push_back(band);
        chart.references.push_back({"", defaultValue, colours::VERMILLION});
        chart.lines.push_back(mean);
        charts.push_back(chart);
    }
    return charts;
}

Chart totalDeviationChart(const std::vector<GenerationReport>& reports) {
    Chart chart = makeChart("Population spread: the sum of the 35 standard deviations",
                            "generation", "centipawns", WIDE_WIDTH, WIDE_HEIGHT);
    chart.yIncludes = 0.0;
    ChartLine total{"total standard deviation", counting(reports.size()), {}, colours::BLUE};
    total.dots = true;
    // Uses the total as read from the report, without adding up the deviations again.
    for (const GenerationReport& report : reports) total.y.push_back(report.total);
    chart.lines.push_back(total);
    return chart;
}

namespace {

// A training and a held-out line over the same x; the held-out one only where
// something was held out.
struct ErrorPoint {
    double x;
    double training;
    double heldOut;
};
Chart errorChart(Chart chart, const char* trainingName, const char* heldOutName,
                 const std::vector<ErrorPoint>& points) {
    ChartLine training{trainingName, {}, {}, colours::BLUE};
    ChartLine heldOut{heldOutName, {}, {}, colours::ORANGE};
    training.dots = heldOut.dots = true;
    bool anyHeldOut = false;
    for (const ErrorPoint& point : points) {
        training.x.push_back(point.x);
        training.y.push_back(point.training);
        heldOut.x.push_back(point.x);
        heldOut.y.push_back(point.heldOut);
        // One positive held-out value is enough to draw the whole line, zeros included. If none is
        // positive, the line is left out, as a run without held-out positions would show a false
        // error of zero.
        anyHeldOut = anyHeldOut || point.heldOut > 0;
    }
    chart.lines.push_back(training);
    if (anyHeldOut) chart.lines.push_back(heldOut);
    return chart;
}

}  // namespace

Chart fitErrorChart(const std::vector<LoggedPass>& errors) {
    std::vector<ErrorPoint> points;
    for (const LoggedPass& pass : errors)
        points.push_back({double(pass.pass), pass.training, pass.heldOut});
    return errorChart(
        makeChart("Fit: mean squared error of the predicted results", "pass (0 = start weights)",
                  "mean squared error", WIDE_WIDTH, WIDE_HEIGHT),
        "training positions", "held-out positions", points);
}

Chart trainingLossChart(const std::vector<EpochLoss>& losses) {
    std::vector<ErrorPoint> points;
    for (const EpochLoss& loss : losses)
        points.push_back({double(loss.epoch), loss.training, loss.heldOut});
    return errorChart(
        makeChart("Network: loss per epoch", "epoch", "loss", WIDE_WIDTH, WIDE_HEIGHT),
        "training positions (mean over the epoch)", "held-out positions (after each epoch)",
        points);
}

Chart learningRateChart(const std::vector<EpochLoss>& losses) {
    Chart chart = makeChart("Network: learning rate per epoch", "epoch", "learning rate",
                            WIDE_WIDTH, WIDE_HEIGHT);
    ChartLine rate{"learning rate", {}, {}, colours::GREEN};
    rate.dots = true;
    for (const EpochLoss& loss : losses) {
        rate.x.push_back(loss.epoch);
        rate.y.push_back(loss.rate);
    }
    chart.lines.push_back(rate);
    return chart;
}

// Draws the path of each fitted parameter, with its default as a reference line. Each pass must
// hold FIT_PARAMETER_COUNT values, and pass 0 is drawn at x = 0.
std::vector<Chart> weightPathCharts(const WeightPath& paths, std::optional<int> kept) {
    std::vector<Chart> charts;
    const EvaluationParameters defaults;
    const std::vector<double> x = counting(paths.size());
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        const double defaultValue = fitParameter(defaults, index);
        ChartLine values{"", x, {}, colours::BLUE};
        bool moved = false;
        for (const auto& pass : paths) {
            values.y.push_back(pass[index]);
            // An exact comparison: the smallest change from the default counts as a move.
            moved = moved || pass[index] != defaultValue;
        }
        // A piece value or extra term the fit left alone would only repeat its default.
        if (index >= PARAMETER_COUNT && !moved) continue;
        Chart chart =
            smallChart(std::string(fitParameterName(index)), "pass", fitParameterUnit(index));
        chart.references.push_back({"", defaultValue, colours::VERMILLION});
        chart.lines.push_back(values);
        // A kept pass outside the recorded ones is ignored: with 5 passes, 0 to 4 get a marker and
        // 7 does not.
        if (kept && *kept >= 0 && static_cast<std::size_t>(*kept) < paths.size()) {
            const double keptValue = paths[static_cast<std::size_t>(*kept)][index];
            chart.lines.push_back(
                {"", {static_cast<double>(*kept)}, {keptValue}, colours::ORANGE, false, true});
        }
        charts.push_back(chart);
    }
    return charts;
}

std::vector<ChartLine> spsaPathLegend() {
    return {{"value after each iteration", {}, {}, colours::BLUE},
            {"default", {}, {}, colours::VERMILLION, true}};
}

// Draws one chart per tuned name against the games played. Each iteration needs a value for each
// name, in the same order, and there should be as many iterations as game counts.
std::vector<Chart> spsaPathCharts(const SpsaPaths& paths) {
    std::vector<Chart> charts;
    std::vector<double> x;
    for (const long long games : paths.games) x.push_back(static_cast<double>(games));
    for (std::size_t column = 0; column < paths.names.size(); ++column) {
        Chart chart = smallChart(paths.names[column], "games", "value");
        // A name that is not among the search constants still gets its chart, without a default
        // line.
        if (const auto row = SearchConstants::rowNamed(paths.names[column]))
            chart.references.push_back(
                {"", static_cast<double>(SEARCH_CONSTANTS[*row].value), colours::VERMILLION});
        ChartLine values{"", x, {}, colours::BLUE};
        for (const auto& iteration : paths.values) values.y.push_back(iteration[column]);
        chart.lines.push_back(values);
        charts.push_back(chart);
    }
    return charts;
}

std::string learningSvg(const std::vector<GenerationReport>& reports, const FitLog& fit) {
    // The body is written first because the opening svg tag needs the total height, which is known
    // after the last section.
    std::ostringstream body;
    double top = 0;
    // An empty section takes no space. With fit errors alone, their chart starts at 0 and the page
    // is 310 high; with no data at all the result is a blank page 10 high.
    if (!reports.empty()) {
        top += chartGrid(body,
                         "Evolution: each weight over the generations (" +
                             std::to_string(reports.size()) + " statistics reports)",
                         evolutionLegend(), weightEvolutionCharts(reports), top);
        body << chartSvg(totalDeviationChart(reports), 0, top);
        top += WIDE_HEIGHT;
    }
    if (!fit.errors.empty()) {
        body << chartSvg(fitErrorChart(fit.errors), 0, top);
        top += WIDE_HEIGHT;
    }
    if (!fit.paths.empty()) {
        top += chartGrid(body, "Fit: each weight and piece value after each pass",
                         weightPathLegend(), weightPathCharts(fit.paths), top);
    }
    std::ostringstream svg;
    svg << "<?xml version='1.0' encoding='UTF-8'?>\n"
        << "<svg xmlns='http://www.w3.org/2000/svg' width='" << WIDE_WIDTH << "' height='"
        << top + 10 << "' font-family='sans-serif'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}

}  // namespace tarn
