/*
 * Checks that generation reports and fit errors survive their text form and that the picture drawn
 * from them is complete. Populations are written by statisticsText and read back, with
 * weightStatistics as the reference for the numbers. The same readers then feed learningSvg, whose
 * output is judged by counting elements, not by their coordinates.
 */
#include "tuning/learning_plots.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tuning_fixture.h"

namespace tarn::test {
namespace {

// The search resumes one character after the last hit, so overlapping matches count too.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(LearningPlots, StatisticsReportsReadBackAsWritten) {
    const Population spread = spreadPopulation();
    const Population defaults{};
    std::istringstream in(statisticsText(defaults) + statisticsText(spread) + "1: default=-10");
    std::vector<GenerationReport> reports;
    EXPECT_EQ(readGenerationReports(in, reports), std::nullopt);
    ASSERT_EQ(reports.size(), 2u);  // the report cut off at the end is left out
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        const WeightStatistics statistics = weightStatistics(spread, p);
        EXPECT_EQ(reports[0].defaults[p], EvaluationParameters{}.getParameter(p));
        // Members that are all alike have no spread, so zero is exact here.
        EXPECT_EQ(reports[0].deviations[p], 0.0);
        // These numbers went through text, hence the tolerance.
        EXPECT_NEAR(reports[1].means[p], statistics.mean, 1e-4);
        EXPECT_NEAR(reports[1].deviations[p], statistics.deviation, 1e-4);
    }
    EXPECT_EQ(reports[0].total, 0.0);

    // Weight 3 follows weight 1 directly; a gap in the numbering must give an error.
    std::istringstream bad("1: default=-10, av=-10, sd=0\n3: default=40, av=40, sd=0\n");
    EXPECT_NE(readGenerationReports(bad, reports), std::nullopt);
}

TEST(LearningPlots, PictureHoldsAChartPerWeightTheTotalAndTheErrors) {
    std::istringstream in(statisticsText(Population{}) + statisticsText(spreadPopulation()));
    std::vector<GenerationReport> reports;
    ASSERT_EQ(readGenerationReports(in, reports), std::nullopt);
    std::istringstream errorsFile(
        "# pass step error K changed seconds\n0 0 0.13 1.1 0 0\n"
        "1 4 0.12 1.2 30 2.5\n2 4 0.119 1.2 3 2.4\n");
    std::vector<double> errors;
    ASSERT_EQ(readFitErrors(errorsFile, errors), std::nullopt);
    // The error is the third column; the line starting with # adds no value.
    EXPECT_EQ(errors, (std::vector<double>{0.13, 0.12, 0.119}));

    const std::string svg = learningSvg(reports, errors);
    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(occurrences(svg, "<polygon"), 35u);          // a band per weight
    EXPECT_EQ(occurrences(svg, "stroke-dasharray"), 35u);  // a default per weight
    // 35 means + 1 total + 1 error curve = 37.
    EXPECT_EQ(occurrences(svg, "<polyline"), 37u);         // the means, the total, the errors
    EXPECT_NE(svg.find("35 kingAttacker"), std::string::npos);
    EXPECT_EQ(occurrences(learningSvg({}, errors), "<polyline"), 1u);
}

}  // namespace
}  // namespace tarn::test
