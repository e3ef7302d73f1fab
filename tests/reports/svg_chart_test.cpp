/*
 * Tests the chart drawing from its parts up to the whole: niceTicks chooses where the axis marks
 * fall, tickText writes their numbers, and chartSvg draws a complete chart as SVG text. The first
 * two are compared with exact tables of values, the last by searching its output for the pieces
 * that must be there.
 */
#include "reports/svg_chart.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

TEST(SvgChart, TicksFallOnRoundNumbersAcrossTheRange) {
    // The count is a wish, not a promise: asking for 5 gives between 1 and 5 ticks here. Ticks are
    // multiples of the step inside the range, so 1056 to 1066 with a step of 2.5 starts at 1057.5,
    // not at 1056.
    const struct {
        double low, high;
        int count;
        bool whole;
        std::vector<double> ticks;
    } cases[] = {
        {0, 10, 6, false, {0, 2, 4, 6, 8, 10}},
        {0.1254, 0.1289, 5, false, {0.126, 0.127, 0.128}},
        {1056, 1066, 5, false, {1057.5, 1060, 1062.5, 1065}},
        {-100, 0, 5, false, {-100, -75, -50, -25, 0}},
        {-0.5, 0.5, 6, true, {0}},     // one pass or one report: its number only
        {0, 11, 6, true, {0, 5, 10}},  // no 2.5 between whole passes
        {0, 3, 6, true, {0, 1, 2, 3}},
        {5, 5, 5, false, {5}},
        {-9e307, 9e307, 5, false, {-9e307}},  // a width beyond any double
        {1e16, 1e16 + 2, 5, false, {1e16}},   // a step below the values' precision
    };
    for (const auto& c : cases) {
        const std::vector<double> ticks = niceTicks(c.low, c.high, c.count, c.whole);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << c.low << ".." << c.high;
        }
    }
}

TEST(SvgChart, TickTextsCarryTheDecimalsTheirStepNeeds) {
    // The step, not the value, sets the decimals: 0.13 at a step of 0.0005 becomes 0.1300.
    EXPECT_EQ(tickText(1060, 2), "1060");
    EXPECT_EQ(tickText(0.127, 0.001), "0.127");
    EXPECT_EQ(tickText(-7.5, 2.5), "-7.5");
    EXPECT_EQ(tickText(0.13, 0.0005), "0.1300");
    // A value that shows as zero must carry no minus sign, whether it is negative zero or a
    // rounding remainder.
    EXPECT_EQ(tickText(-0.0, 5), "0");
    EXPECT_EQ(tickText(-1e-12, 0.01), "0.00");
}

TEST(SvgChart, ChartShowsItsTitleAxesLegendAndEveryLine) {
    Chart chart;
    chart.title = "Error & <pass>";
    chart.xLabel = "pass";
    chart.yLabel = "mean squared error";
    chart.lines.push_back({"training", {0, 1, 2}, {0.13, 0.12, 0.119}, colours::BLUE});
    chart.lines.push_back({"", {0, 1, 2}, {0.131, 0.125, 0.126}, colours::ORANGE, false, true});
    chart.references.push_back({"bound", 0.1225, colours::GREEN});
    chart.bands.push_back({"spread", {0, 2}, {0.118, 0.118}, {0.132, 0.132}, colours::SKY});
    const std::string svg = chartSvg(chart, 10, 20);
    EXPECT_TRUE(svg.starts_with("<svg xmlns='http://www.w3.org/2000/svg' x='10.00' y='20.00'"));
    EXPECT_NE(svg.find(">Error &amp; &lt;pass&gt;<"), std::string::npos);
    for (const char* text : {">pass<", ">mean squared error<", ">training<", ">bound<", ">spread<",
                             ">0.120<", ">0.130<", ">1<"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(svg.find("<circle"), std::string::npos);  // the dotted line
    // A single point still shows.
    Chart one;
    // A line through one point has no length and would draw nothing, so a circle must mark it.
    one.lines.push_back({"", {0}, {1083.5}, colours::BLUE});
    EXPECT_NE(chartSvg(one).find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
