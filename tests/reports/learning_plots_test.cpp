/*
 * Checks the path from training logs to an SVG picture: statistics reports and fit errors are
 * parsed from text, then drawn as charts. The readers return an optional reason, so nullopt means
 * the text was accepted. The drawing tests count SVG elements and search for labels instead of
 * comparing whole pictures, so a change to the number of lines or bands drawn shows up here.
 */
#include "reports/learning_plots.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

// Three passes, 0 to 2, under a heading line that names the columns.
const char* FIT_ERRORS =
    "# pass training held-out K seconds\n0 0.13 0.131 1.1 0\n"
    "1 0.12 0.125 1.1 2.5\n2 0.119 0.126 1.1 2.4\n";

TEST(LearningPlots, StatisticsReportsReadBackAsWritten) {
    const Population spread = spreadPopulation();
    const Population defaults{};
    // A default population has the same weights throughout, which gives deviations of exactly 0,
    // while the spread one has real means and deviations. The third report breaks off in the
    // middle of its first line.
    std::istringstream in(statisticsText(defaults) + statisticsText(spread) + "1: default=-10");
    std::vector<GenerationReport> reports;
    EXPECT_EQ(readGenerationReports(in, reports), std::nullopt);
    ASSERT_EQ(reports.size(), 2u);  // the report cut off at the end is left out
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        const WeightStatistics statistics = weightStatistics(spread, p);
        EXPECT_EQ(reports[0].defaults[p], EvaluationParameters{}.getParameter(p));
        EXPECT_EQ(reports[0].deviations[p], 0.0);
        EXPECT_NEAR(reports[1].means[p], statistics.mean, 1e-4);
        EXPECT_NEAR(reports[1].deviations[p], statistics.deviation, 1e-4);
    }
    EXPECT_EQ(reports[0].total, 0.0);
}

TEST(LearningPlots, MalformedOrNotFiniteStatisticsAreRefusedWithTheLine) {
    const std::string good = statisticsText(Population{});
    const std::string firstLine = good.substr(0, good.find('\n') + 1);
    const std::string beforeTotal = good.substr(0, good.find("TOTAL"));
    // A wrong form and a number that is not finite get different reasons: nan and inf are
    // recognised as numbers and then refused, while "many" is no number. The first case jumps from
    // weight 1 to weight 3.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {firstLine + "3: default=40, av=40, sd=0\n",
         "line 2 is not of a statistics report: 3: default=40, av=40, sd=0"},
        {"1: default=-10, av=nan, sd=0\n",
         "line 1 holds a number that is not finite: "
         "1: default=-10, av=nan, sd=0"},
        {"1: default=-10, av=-10, sd=inf\n",
         "line 1 holds a number that is not finite: "
         "1: default=-10, av=-10, sd=inf"},
        {beforeTotal + "TOTAL DESVIATION=-inf\n",
         "line 37 holds a number that is not finite: TOTAL DESVIATION=-inf"},
        {beforeTotal + "TOTAL DESVIATION=many\n",
         "line 37 is not of a statistics report: TOTAL DESVIATION=many"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<GenerationReport> reports;
        // An empty optional never equals a string, so a text accepted by mistake fails here too.
        EXPECT_EQ(readGenerationReports(in, reports), c.reason);
    }
}

TEST(LearningPlots, PictureHoldsAChartPerWeightTheTotalTheErrorsAndThePaths) {
    std::istringstream in(statisticsText(Population{}) + statisticsText(spreadPopulation()));
    std::vector<GenerationReport> reports;
    ASSERT_EQ(readGenerationReports(in, reports), std::nullopt);
    FitLog fit;
    std::istringstream errors(FIT_ERRORS);
    ASSERT_EQ(readFitErrors(errors, fit.errors), std::nullopt);
    fit.paths.assign(3, {});
    // Every pass starts from the default parameters, so the paths are flat except for the two
    // values changed below.
    for (auto& pass : fit.paths) {
        for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
            pass[index] = fitParameter(EvaluationParameters{}, index);
        }
    }
    fit.paths[2][0] = -25;
    // The entries past PARAMETER_COUNT get a path only if they move. That is why the knight adds
    // one line to the 35 weights, and why no bishopValue label may appear.
    fit.paths[2][PARAMETER_COUNT + 1] = 300;  // the knight's value moved, the others did not

    const std::string svg = learningSvg(reports, fit);
    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(occurrences(svg, "<polygon"), 35u);  // a band per weight
    // The means, the total, both errors, then the 35 weights' paths and the knight's.
    EXPECT_EQ(occurrences(svg, "<polyline"), 35u + 1 + 2 + 36);
    EXPECT_NE(svg.find("35 kingAttacker"), std::string::npos);
    EXPECT_NE(svg.find(">knightValue<"), std::string::npos);
    EXPECT_EQ(svg.find(">bishopValue<"), std::string::npos);
    for (const char* label : {"generation", "centipawns", "mean squared error",
                              "held-out positions", "training positions", "default"}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }
    // The total deviation's axis starts at 0.
    const std::string total = chartSvg(totalDeviationChart(reports));
    EXPECT_NE(total.find("dy='0.35em' text-anchor='end'>0<"), std::string::npos);
    // With no reports and no paths only the training and held-out error lines remain.
    EXPECT_EQ(occurrences(learningSvg({}, {fit.errors, {}}), "<polyline"), 2u);
}

TEST(LearningPlots, ErrorsWhoseRangeOverflowsAreDrawnAtTheChartsBound) {
    FitLog fit;
    // Each value is finite, so the reader takes it, but 9e307 - (-9e307) = 1.8e308 is past the
    // largest double, about 1.797e308. Scaling by that infinite range could put inf or nan into
    // the coordinates.
    std::istringstream errors(
        "# pass training held-out K seconds\n0 9e307 -9e307 1.1 0\n"
        "1 -9e307 9e307 1.1 0\n");
    ASSERT_EQ(readFitErrors(errors, fit.errors), std::nullopt);
    const std::string svg = learningSvg({}, fit);
    EXPECT_EQ(occurrences(svg, "<polyline"), 2u);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
