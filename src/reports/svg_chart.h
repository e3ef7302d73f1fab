#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarn {

// A line of a chart, drawn through its points in order.
struct ChartLine {
    std::string name;  // in the legend; none when empty
    std::vector<double> x;
    std::vector<double> y;
    std::string colour;
    bool dashed = false;
    bool dots = false;  // a dot on every point too
};

// A shaded band between two lines over the same x.
struct ChartBand {
    std::string name;
    std::vector<double> x;
    std::vector<double> low;
    std::vector<double> high;
    std::string colour;
};

// A horizontal line across the whole chart: a default, a bound.
struct ChartReference {
    std::string name;
    double y;
    std::string colour;
};

// One chart with its axes: ticks at round numbers, the axes' names with their
// units, a title and a legend of the named lines and bands.
struct Chart {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    double width = 480;
    double height = 300;
    std::vector<ChartBand> bands;
    std::vector<ChartReference> references;  // drawn dashed
    std::vector<ChartLine> lines;
    // A value the y axis must show (0 for a spread, say), and whole numbers only on x.
    std::optional<double> yIncludes;
    bool wholeX = true;
    bool legend = true;
};

// A chart with its texts and size, to be given its lines.
Chart makeChart(std::string title, std::string xLabel, std::string yLabel, double width,
                double height);

// The chart as an <svg> element of its own width and height, ready to stand in
// an HTML page or, with `x` and `y`, inside another SVG document. Every value
// must be finite; one beyond 1e300 either way is drawn at that bound.
std::string chartSvg(const Chart& chart, double x = 0, double y = 0);

// A row of legend entries (a short line in its colour, then the name) as an SVG group.
std::string legendSvg(const std::vector<ChartLine>& entries, double x, double y);

// Round tick values covering [low, high], about `count` of them; with `whole`
// only whole numbers, a whole step apart.
std::vector<double> niceTicks(double low, double high, int count, bool whole = false);

// A tick's text with as many decimals as the step between ticks needs.
std::string tickText(double value, double step);

// Text with &, < and > written as entities, for SVG and HTML alike.
std::string escaped(const std::string& text);

// Colours that stay apart for every kind of colour sight (Okabe and Ito).
namespace colours {
inline constexpr const char* BLUE = "#0072B2";
inline constexpr const char* ORANGE = "#E69F00";
inline constexpr const char* GREEN = "#009E73";
inline constexpr const char* VERMILLION = "#D55E00";
inline constexpr const char* SKY = "#56B4E9";
inline constexpr const char* PURPLE = "#CC79A7";
inline constexpr const char* GREY = "#666666";
}  // namespace colours

}  // namespace tarn
