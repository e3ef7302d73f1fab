/*
 * Reads the logs of two weight-learning runs and draws them as one SVG page. The readers take a
 * stream line by line, append to the caller's vector and return a reason at the first line out of
 * order or form, with what came before it kept. The drawing stacks its charts downwards through a
 * running top position: a grid of small panels, one per weight, then wide charts of a single
 * series. A panel holds the mapping from data to page, so its y range must be set before anything
 * is drawn in it.
 */
#include "tuning/learning_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tarn {

namespace {

constexpr int COLUMNS = 5;
constexpr double PANEL_WIDTH = 220;
constexpr double PANEL_HEIGHT = 130;
constexpr double MARGIN = 30;
constexpr double WIDE_WIDTH = COLUMNS * PANEL_WIDTH;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A short label for an axis: at most 4 significant digits.
std::string label(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// One chart area: data coordinates mapped onto a box of the page.
struct Panel {
    double left, top, width, height;
    double xLow, xHigh, yLow, yHigh;

    double x(double value) const {
        // A range without width counts as 1, which avoids a division by zero.
        const double span = xHigh > xLow ? xHigh - xLow : 1.0;
        return left + (value - xLow) / span * width;
    }
    double y(double value) const {
        const double span = yHigh > yLow ? yHigh - yLow : 1.0;
        // SVG's y grows downwards, so values are taken off the bottom edge: with top 16, height 94
        // and a range of 0 to 10, 0 lands at 110 and 10 at 16.
        return top + height - (value - yLow) / span * height;
    }
    std::string points(const std::vector<double>& values) const {
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            text += number(x(static_cast<double>(i))) + ',' + number(y(values[i])) + ' ';
        }
        return text;
    }
};

// The frame, the title and the y range of a panel.
void frame(std::ostringstream& svg, const Panel& panel, const std::string& title) {
    svg << "<rect x='" << number(panel.left) << "' y='" << number(panel.top) << "' width='"
        << number(panel.width) << "' height='" << number(panel.height)
        << "' fill='white' stroke='#999'/>\n"
        << "<text x='" << number(panel.left) << "' y='" << number(panel.top - 4)
        << "' font-size='11'>" << title << "</text>\n"
        << "<text x='" << number(panel.left - 2) << "' y='" << number(panel.top + 9)
        << "' font-size='8' text-anchor='end'>" << label(panel.yHigh) << "</text>\n"
        << "<text x='" << number(panel.left - 2) << "' y='" << number(panel.top + panel.height)
        << "' font-size='8' text-anchor='end'>" << label(panel.yLow) << "</text>\n";
}

void line(std::ostringstream& svg, const Panel& panel, const std::vector<double>& values,
          const char* colour) {
    svg << "<polyline fill='none' stroke='" << colour << "' stroke-width='1.5' points='"
        << panel.points(values) << "'/>\n";
}

// The y range of the values, a little widened, never empty.
void fitRange(Panel& panel, const std::vector<double>& values) {
    // Needs at least one value, as both iterators are dereferenced; the callers draw only when
    // there is data.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double spread = *high - *low;
    // Values that are all equal still get room: a flat 100 gives 95 to 105, a flat 0 gives -0.5 to
    // 0.5.
    const double pad = spread > 0 ? spread * 0.08 : std::max(std::abs(*high) * 0.05, 0.5);
    panel.yLow = *low - pad;
    panel.yHigh = *high + pad;
}

void weightPanel(std::ostringstream& svg, const std::vector<GenerationReport>& reports, int p,
                 double top) {
    // Fills the grid row by row: index 7 goes to column 2 of row 1, both counted from 0, so its
    // left edge is 30 + 440 + 10 = 480. What is taken off the width and height leaves space for
    // the title and the axis labels. The x range is at least 1, for a lone report.
    Panel panel{MARGIN + (p % COLUMNS) * PANEL_WIDTH + 10,
                top + (p / COLUMNS) * PANEL_HEIGHT + 16,
                PANEL_WIDTH - 30,
                PANEL_HEIGHT - 36,
                0,
                std::max(static_cast<double>(reports.size()) - 1.0, 1.0),
                0,
                0};
    std::vector<double> mean, upper, lower;
    for (const GenerationReport& report : reports) {
        mean.push_back(report.means[p]);
        upper.push_back(report.means[p] + report.deviations[p]);
        lower.push_back(report.means[p] - report.deviations[p]);
    }
    std::vector<double> all = upper;
    all.insert(all.end(), lower.begin(), lower.end());
    // The default joins the range so that its dashed line stays inside the frame.
    all.push_back(reports.front().defaults[p]);
    fitRange(panel, all);
    frame(svg, panel, std::to_string(p + 1) + " " + std::string(parameterName(p)));
    std::string bandPoints = panel.points(upper);
    // The lower edge runs back from right to left, so the outline closes around the band instead
    // of crossing itself.
    for (std::size_t i = lower.size(); i-- > 0;) {
        bandPoints +=
            number(panel.x(static_cast<double>(i))) + ',' + number(panel.y(lower[i])) + ' ';
    }
    // SVG paints in document order: the band comes first so the default and the mean stay visible
    // on top.
    svg << "<polygon fill='#9ecae1' fill-opacity='0.6' stroke='none' points='" << bandPoints
        << "'/>\n";
    const double defaultY = panel.y(reports.front().defaults[p]);
    svg << "<line x1='" << number(panel.left) << "' x2='" << number(panel.left + panel.width)
        << "' y1='" << number(defaultY) << "' y2='" << number(defaultY)
        << "' stroke='#d62728' stroke-dasharray='4,3'/>\n";
    line(svg, panel, mean, "#08519c");
}

// A wide chart of one series with its title, x counted from 0.
double seriesChart(std::ostringstream& svg, const std::vector<double>& values,
                   const std::string& title, const std::string& xName, double top) {
    Panel panel{MARGIN + 10, top + 20, WIDE_WIDTH - 40,
                160,         0,        std::max(static_cast<double>(values.size()) - 1.0, 1.0),
                0,           0};
    fitRange(panel, values);
    frame(svg, panel, title);
    line(svg, panel, values, "#08519c");
    // A lone value makes a line of no length, so its dot is all that shows.
    for (std::size_t i = 0; i < values.size(); ++i) {
        svg << "<circle cx='" << number(panel.x(static_cast<double>(i))) << "' cy='"
            << number(panel.y(values[i])) << "' r='2' fill='#08519c'/>\n";
    }
    svg << "<text x='" << number(panel.left + panel.width) << "' y='"
        << number(panel.top + panel.height + 12) << "' font-size='9' text-anchor='end'>" << xName
        << " 0 to " << values.size() - 1 << "</text>\n";
    // The 210 covers 20 above the panel, its height of 160, and 30 below for the caption and a
    // gap.
    return top + 210;
}

// Splits "p: default=D, av=M, sd=S" into its three numbers.
bool readWeightLine(const std::string& line, int& p, double& defaultValue, double& mean,
                    double& deviation) {
    // Four conversions mean the pattern matched up to the last number; text after it is ignored.
    return std::sscanf(line.c_str(), "%d: default=%lf, av=%lf, sd=%lf", &p, &defaultValue, &mean,
                       &deviation) == 4;
}

}  // namespace

std::optional<std::string> readGenerationReports(std::istream& in,
                                                 std::vector<GenerationReport>& reports) {
    GenerationReport report{};
    // The number of the weight due next. A report must list its weights from 1 to PARAMETER_COUNT
    // in order and then its total, and only the total line adds it to the list, so a report cut
    // off earlier is dropped.
    int expected = 1;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        int p = 0;
        double defaultValue = 0, mean = 0, deviation = 0;
        if (line.starts_with("TOTAL DESVIATION=") && expected == PARAMETER_COUNT + 1) {
            report.total = std::stod(line.substr(17));
            reports.push_back(report);
            expected = 1;
        } else if (readWeightLine(line, p, defaultValue, mean, deviation) && p == expected) {
            report.defaults[p - 1] = defaultValue;
            report.means[p - 1] = mean;
            report.deviations[p - 1] = deviation;
            ++expected;
        } else if (!in.eof()) {
            // Only a last line without its line end may be cut off: the run is still writing it.
            return "line " + std::to_string(number) + " is not of a statistics report: " + line;
        }
    }
    return std::nullopt;
}

std::optional<std::string> readFitErrors(std::istream& in, std::vector<double>& errors) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        int pass = 0, step = 0;
        double error = 0;
        // The pass number must equal the count read so far, so the vector has to come in empty and
        // the passes run 0, 1, 2 without a gap. Further columns are ignored.
        if (std::sscanf(line.c_str(), "%d %d %lf", &pass, &step, &error) != 3 ||
            pass != static_cast<int>(errors.size())) {
            return "line " + std::to_string(number) + " is not 'pass step error ...': " + line;
        }
        errors.push_back(error);
    }
    return std::nullopt;
}

std::string learningSvg(const std::vector<GenerationReport>& reports,
                        const std::vector<double>& fitErrors) {
    // The body is built first because the page height in the header is known only once the charts
    // are stacked.
    std::ostringstream body;
    double top = MARGIN;
    if (!reports.empty()) {
        body << "<text x='" << MARGIN << "' y='" << top << "' font-size='16'>Evolution: mean of "
             << "each weight per generation (line), one standard deviation either side (band), "
             << "default (dashed)</text>\n";
        for (int p = 0; p < PARAMETER_COUNT; ++p) weightPanel(body, reports, p, top + 10);
        // Rounds the rows up: 35 weights make (35 + 4) / 5 = 7 rows of 130, 910 in all.
        top += 10 + ((PARAMETER_COUNT + COLUMNS - 1) / COLUMNS) * PANEL_HEIGHT + 10;
        std::vector<double> totals;
        for (const GenerationReport& report : reports) totals.push_back(report.total);
        top =
            seriesChart(body, totals, "Total standard deviation of the population", "reports", top);
    }
    if (!fitErrors.empty()) {
        top = seriesChart(body, fitErrors, "Tuner: mean squared error per pass", "passes", top);
    }
    std::ostringstream svg;
    svg << "<?xml version='1.0' encoding='UTF-8'?>\n"
        << "<svg xmlns='http://www.w3.org/2000/svg' width='" << WIDE_WIDTH + 2 * MARGIN
        << "' height='" << top + MARGIN << "' font-family='sans-serif'>\n"
        << "<rect width='100%' height='100%' fill='#f7f7f7'/>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}

}  // namespace tarn
