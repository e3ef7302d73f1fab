/*
 * Turns a Chart into the text of one SVG element, built up in string streams. chartSvg gathers the
 * values of the lines, bands and references, gets a range per axis from rangeOf, and lets
 * niceTicks choose the labelled values. Those ranges and the margins make a Frame, which turns
 * data values into positions for whatever is drawn in the plot area. The Frame must be complete
 * before drawing starts, since the height of the plot depends on the legend and the y range on the
 * ticks. Nothing is kept between calls: the result follows from the arguments alone.
 */
#include "reports/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tarn {

namespace {

constexpr double LEFT = 62;  // room for the y ticks and the y axis's name
constexpr double RIGHT = 14;
constexpr double TOP = 28;     // the title
constexpr double BOTTOM = 44;  // the x ticks and the x axis's name
constexpr double LEGEND_ROW = 18;
// Targets rather than exact counts, because niceTicks prefers a round step: 0 to 47 with a target
// of 5 gives only 0, 20 and 40.
constexpr int Y_TICKS = 5;
constexpr int X_TICKS = 6;
// Values beyond this are drawn at it: the width between two finite values may
// overflow, and so would every position worked out from it.
constexpr double CHART_LIMIT = 1e300;

double drawable(double value) {
    return std::clamp(value, -CHART_LIMIT, CHART_LIMIT);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

struct Range {
    double low;
    double high;
};

// The range of all values, widened a little, never empty.
Range rangeOf(const std::vector<double>& values, std::optional<double> includes) {
    // Without values the axis runs from 0 to 1, so an empty chart still gets a frame and ticks.
    double low = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    double high = values.empty() ? 1.0 : *std::max_element(values.begin(), values.end());
    if (includes) {
        low = std::min(low, *includes);
        high = std::max(high, *includes);
    }
    // Both ends are bounded before they are subtracted, so the width stays finite, at most 2e300.
    low = drawable(low);
    high = drawable(high);
    // Only a range without width is padded, by 5% of the value or at least 0.5: a lone 3 gives 2.5
    // to 3.5, a lone 100 gives 95 to 105. Frame divides by this width, so it must not be zero.
    if (high - low <= 0) {
        const double pad = std::max(std::abs(high) * 0.05, 0.5);
        return {low - pad, high + pad};
    }
    return {low, high};
}

// Chart coordinates: the plot area inside the margins, data mapped onto it.
struct Frame {
    double left, top, width, height;
    Range x, y;

    double atX(double value) const {
        return left + (drawable(value) - x.low) / (x.high - x.low) * width;
    }
    // SVG's y grows downwards, so the share of the height is taken off the bottom edge: y.low
    // lands at top + height and y.high at top.
    double atY(double value) const {
        return top + height - (drawable(value) - y.low) / (y.high - y.low) * height;
    }
};

// Points as "x,y " pairs, as many as the shorter vector has. The trailing space lets chartSvg
// append the lower edge of a band straight to the result.
std::string polyline(const Frame& frame, const std::vector<double>& x,
                     const std::vector<double>& y) {
    std::string points;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        points += number(frame.atX(x[i])) + ',' + number(frame.atY(y[i])) + ' ';
    }
    return points;
}

void drawAxes(std::ostringstream& svg, const Chart& chart, const Frame& frame,
              const std::vector<double>& xTicks, const std::vector<double>& yTicks) {
    // The step only decides the decimals of the labels; with a single tick there is no gap to
    // measure and 1.0 gives none.
    const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1.0;
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
    const double bottom = frame.top + frame.height;
    svg << "<g font-size='11' fill='#333'>\n";
    for (const double tick : yTicks) {
        const std::string y = number(frame.atY(tick));
        svg << "<line x1='" << number(frame.left) << "' x2='" << number(frame.left + frame.width)
            << "' y1='" << y << "' y2='" << y << "' stroke='#e3e3e3'/>"
            << "<text x='" << number(frame.left - 5) << "' y='" << y
            << "' dy='0.35em' text-anchor='end'>" << tickText(tick, yStep) << "</text>\n";
    }
    for (const double tick : xTicks) {
        const std::string x = number(frame.atX(tick));
        svg << "<line x1='" << x << "' x2='" << x << "' y1='" << number(bottom) << "' y2='"
            << number(bottom + 4) << "' stroke='#333'/>"
            << "<text x='" << x << "' y='" << number(bottom + 16) << "' text-anchor='middle'>"
            << tickText(tick, xStep) << "</text>\n";
    }
    // Drawn after the grid lines, so the frame covers their ends. The axis name at bottom + 34 has
    // to stay inside the BOTTOM margin of 44.
    svg << "</g>\n<rect x='" << number(frame.left) << "' y='" << number(frame.top) << "' width='"
        << number(frame.width) << "' height='" << number(frame.height)
        << "' fill='none' stroke='#333'/>\n"
        << "<text x='" << number(frame.left + frame.width / 2) << "' y='" << number(bottom + 34)
        << "' font-size='12' text-anchor='middle'>" << escaped(chart.xLabel) << "</text>\n"
        << "<text transform='translate(14," << number(frame.top + frame.height / 2)
        << ") rotate(-90)' font-size='12' text-anchor='middle'>" << escaped(chart.yLabel)
        << "</text>\n";
}

}  // namespace

Chart makeChart(std::string title, std::string xLabel, std::string yLabel, double width,
                double height) {
    Chart chart;
    chart.title = std::move(title);
    chart.xLabel = std::move(xLabel);
    chart.yLabel = std::move(yLabel);
    chart.width = width;
    chart.height = height;
    return chart;
}

// Works character by character on the input, so the & of an entity just written is not escaped
// again. The apostrophe is replaced as well, since the attributes written here are quoted with it.
std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '&') {
            result += "&amp;";
        } else if (c == '<') {
            result += "&lt;";
        } else if (c == '>') {
            result += "&gt;";
        } else if (c == '\'') {
            result += "&#39;";
        } else {
            result += c;
        }
    }
    return result;
}

std::vector<double> niceTicks(double low, double high, int count, bool whole) {
    // Written as a negation so that a NaN bound also ends here, along with an empty or reversed
    // range.
    if (!(high > low) || !std::isfinite(high - low)) return {low};
    // A count of ticks has one gap fewer; the max keeps a count of 1 from dividing by zero.
    const double rough = (high - low) / std::max(count - 1, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        // Takes the first round step that is wide enough. For 1 to 12 with count 6 the rough step
        // is 2.2: 1 and 2 are too small, 2.5 is refused when whole numbers are wanted, and 5 gives
        // the ticks 5 and 10.
        if (step >= rough && !(whole && step != std::round(step))) break;
    }
    // A very narrow range can run out of factors below 1: 0 to 0.2 with count 6 ends at 0.1, which
    // rounds to 0 and would never advance, so 1 is the least step.
    if (whole) step = std::max(std::round(step), 1.0);
    std::vector<double> ticks;
    // Starts at the first multiple of the step not below low; the small slack keeps a tick that
    // rounding pushed just past either end.
    for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9;
         tick += step) {
        // No "-0" from a rounding error around zero, nor from ceil of a small negative.
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
        // Far from zero a step can be smaller than the values' precision.
        if (tick + step == tick) break;
    }
    // Whole ticks can miss the range entirely, as between 2.2 and 2.8. The result is never empty,
    // which chartSvg relies on when it calls front() and back().
    if (ticks.empty()) ticks.push_back(low);
    return ticks;
}

// Adds decimals until the step is a whole multiple of the last one, at most 8. A step of 0.25 is
// no multiple of 1 or 0.1 but is 25 times 0.01, so its labels get two.
std::string tickText(double value, double step) {
    int decimals = 0;
    for (double unit = 1.0;
         decimals < 8 && std::abs(step - std::round(step / unit) * unit) > std::abs(step) * 1e-6;
         unit /= 10.0) {
        ++decimals;
    }
    // A bound worked out as -0 (or -0.00001) reads as 0.
    if (std::abs(value) < std::abs(step) * 1e-6) value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string legendSvg(const std::vector<ChartLine>& entries, double x, double y) {
    std::ostringstream svg;
    svg << "<g font-size='11'>";
    for (const ChartLine& entry : entries) {
        // Skipped before x moves on, so an unnamed entry leaves no gap in the row.
        if (entry.name.empty()) continue;
        svg << "<line x1='" << number(x) << "' x2='" << number(x + 18) << "' y1='" << number(y)
            << "' y2='" << number(y) << "' stroke='" << entry.colour << "' stroke-width='"
            << (entry.dashed ? "1.5' stroke-dasharray='4,3'" : "6' stroke-opacity='0.8'") << "/>"
            << "<text x='" << number(x + 22) << "' y='" << number(y) << "' dy='0.35em'>"
            << escaped(entry.name) << "</text>";
        // About 6.5 pixels a character at this size.
        x += 40 + 6.5 * static_cast<double>(entry.name.size());
    }
    svg << "</g>\n";
    return svg.str();
}

std::string chartSvg(const Chart& chart, double x, double y) {
    std::vector<double> xs, ys;
    for (const ChartLine& line : chart.lines) {
        xs.insert(xs.end(), line.x.begin(), line.x.end());
        ys.insert(ys.end(), line.y.begin(), line.y.end());
    }
    for (const ChartBand& band : chart.bands) {
        xs.insert(xs.end(), band.x.begin(), band.x.end());
        ys.insert(ys.end(), band.low.begin(), band.low.end());
        ys.insert(ys.end(), band.high.begin(), band.high.end());
    }
    // Bands and references become ChartLines without points, so that legendSvg can draw all three
    // kinds. References are marked dashed to match how they are drawn.
    std::vector<ChartLine> legend;
    for (const ChartBand& band : chart.bands) legend.push_back({band.name, {}, {}, band.colour});
    for (const ChartReference& reference : chart.references) {
        legend.push_back({reference.name, {}, {}, reference.colour, true});
    }
    legend.insert(legend.end(), chart.lines.begin(), chart.lines.end());
    const bool withLegend =
        chart.legend && std::any_of(legend.begin(), legend.end(),
                                    [](const ChartLine& entry) { return !entry.name.empty(); });
    const double top = TOP + (withLegend ? LEGEND_ROW : 0);

    // References count towards the y range, so their lines fall inside the plot; they need no x
    // values because they span its whole width.
    for (const ChartReference& reference : chart.references) ys.push_back(reference.y);
    const Range dataX = rangeOf(xs, std::nullopt);
    const std::vector<double> xTicks = niceTicks(dataX.low, dataX.high, X_TICKS, chart.wholeX);
    // The y axis runs from tick to tick, so that its ends are labelled too.
    const Range dataY = rangeOf(ys, chart.yIncludes);
    std::vector<double> yTicks = niceTicks(dataY.low, dataY.high, Y_TICKS);
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
    // Moves both ends outwards to multiples of the step and labels them. Data from 0.3 to 4.7 gets
    // a step of 2 and the ticks 2 and 4; the axis becomes 0 to 6, with 0 and 6 added. The slack
    // keeps an end already on a tick from moving a full step further.
    Range yRange{std::floor(dataY.low / yStep + 1e-9) * yStep,
                 std::ceil(dataY.high / yStep - 1e-9) * yStep};
    if (yRange.low < yTicks.front() - yStep * 1e-9) yTicks.insert(yTicks.begin(), yRange.low);
    if (yRange.high > yTicks.back() + yStep * 1e-9) yTicks.push_back(yRange.high);
    // If rounding to steps leaves no width, the data's own range is used, which rangeOf made wider
    // than zero.
    if (!(yRange.high > yRange.low)) yRange = {dataY.low, dataY.high};
    // The margins come off the chart's size, so it must be larger than they are: 480 by 300 with a
    // legend leaves a plot of 404 by 210.
    const Frame frame{LEFT,  top,   chart.width - LEFT - RIGHT, chart.height - top - BOTTOM,
                      dataX, yRange};

    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' x='" << number(x) << "' y='" << number(y)
        << "' width='" << number(chart.width) << "' height='" << number(chart.height)
        << "' viewBox='0 0 " << number(chart.width) << ' ' << number(chart.height)
        << "' font-family='sans-serif'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n"
        << "<text x='" << number(LEFT) << "' y='17' font-size='13' font-weight='bold'>"
        << escaped(chart.title) << "</text>\n";
    if (withLegend) svg << legendSvg(legend, LEFT, TOP + 4);
    drawAxes(svg, chart, frame, xTicks, yTicks);
    // Later elements cover earlier ones, so bands go first, then references, and the lines end up
    // on top.
    for (const ChartBand& band : chart.bands) {
        std::string points = polyline(frame, band.x, band.high);
        // Goes back along the lower edge from right to left, so that the polygon closes without
        // crossing itself. band.low needs a value for each x.
        for (std::size_t i = band.x.size(); i-- > 0;) {
            points += number(frame.atX(band.x[i])) + ',' + number(frame.atY(band.low[i])) + ' ';
        }
        svg << "<polygon fill='" << band.colour << "' fill-opacity='0.3' stroke='none' points='"
            << points << "'/>\n";
    }
    for (const ChartReference& reference : chart.references) {
        const std::string at = number(frame.atY(reference.y));
        svg << "<line x1='" << number(frame.left) << "' x2='" << number(frame.left + frame.width)
            << "' y1='" << at << "' y2='" << at << "' stroke='" << reference.colour
            << "' stroke-width='1.5' stroke-dasharray='5,4'/>\n";
    }
    for (const ChartLine& line : chart.lines) {
        // Each alternative closes the stroke-width quote itself, which lets the dashed one add a
        // second attribute.
        svg << "<polyline fill='none' stroke='" << line.colour << "' stroke-width='"
            << (line.dashed ? "1.5' stroke-dasharray='5,4'" : "2'") << " points='"
            << polyline(frame, line.x, line.y) << "'/>\n";
        // A line of one point is only its dot.
        if (!line.dots && line.x.size() > 1) continue;
        for (std::size_t i = 0; i < line.x.size() && i < line.y.size(); ++i) {
            svg << "<circle cx='" << number(frame.atX(line.x[i])) << "' cy='"
                << number(frame.atY(line.y[i])) << "' r='2.5' fill='" << line.colour << "'/>\n";
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace tarn
