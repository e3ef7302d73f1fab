/*
 * Checks the report's HTML in memory, without the tool or a browser: a ReportData is filled by
 * hand, reportHtml turns it into one string, and the tests search that string. A section appears
 * only when its part of the data is filled, so the tests start from a small ReportData and add to
 * it. The strings expected are raw HTML, with single-quoted attributes and entities such as
 * &rarr;.
 */
#include "reports/run_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

// Held-out error is least at pass 1 while training error goes on falling to pass 2, so a page that
// kept the last pass, or went by training error alone, would fail the tests.
ReportData fitOnly() {
    ReportData data;
    data.fitSource = "fit";
    data.fit.errors = {{0, 0.13, 0.131}, {1, 0.12, 0.125}, {2, 0.119, 0.126}};
    data.fit.paths.assign(3, {});
    for (auto& pass : data.fit.paths) {
        for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
            // Every weight starts at its default in each pass, so that the two assignments below
            // are the only movement in the paths.
            pass[index] = fitParameter(EvaluationParameters{}, index);
        }
    }
    // Index 0 is doubledPawn, whose default is -10. Keeping pass 1 gives a change of -4 in the
    // weights table; keeping pass 2 would give -8.
    data.fit.paths[1][0] = -14;
    data.fit.paths[2][0] = -18;
    return data;
}

TEST(RunReport, BestPassIsTheLeastHeldOutErrorOrTrainingErrorWithoutOne) {
    EXPECT_EQ(bestPassOf(fitOnly().fit.errors), 1);
    // A held-out error of 0 means that none was measured, so training error decides and 0.119
    // wins. Taken as real errors, the three zeros would tie and pass 0 would be the answer.
    EXPECT_EQ(bestPassOf({{0, 0.13, 0}, {1, 0.12, 0}, {2, 0.119, 0}}), 2);
    EXPECT_EQ(bestPassOf({{0, 0.13, 0.12}, {1, 0.12, 0.12}}), 0);  // the first of equals
}

TEST(RunReport, PageShowsASectionForEachKindOfDataGivenAndNothingFromElsewhere) {
    const std::string fit = reportHtml(fitOnly());
    EXPECT_TRUE(fit.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(fit.find("<h2 id='fit'>"), std::string::npos);
    EXPECT_NE(fit.find("<h2 id='weights'>"), std::string::npos);
    EXPECT_EQ(fit.find("<h2 id='match'>"), std::string::npos);
    EXPECT_EQ(fit.find("<h2 id='evolution'>"), std::string::npos);
    EXPECT_NE(fit.find("best pass 1; training error 0.130000 &rarr; 0.120000, held-out error "
                       "0.131000 &rarr; 0.125000"),
              std::string::npos);
    // The kept weights: doubledPawn from pass 1, not the last pass's -18.
    EXPECT_NE(fit.find("<tr><td>doubledPawn</td><td>-10</td><td>-10</td><td>-14</td><td>-4</td>"),
              std::string::npos);
    // One error chart and one path for each of the 35 weights; a weight added to the fit changes
    // this number and the totals further down.
    EXPECT_EQ(occurrences(fit, "<svg xmlns"), 1u + 35u);
    // With the K of each pass and the checkpoint's counts, the summary names what the fit used.
    ReportData counted = fitOnly();
    // K goes on pass 1 because the summary shows the K of the best pass.
    counted.fit.errors[1].k = 1.25;
    counted.fit.trainingPositions = 9000;
    counted.fit.heldOutPositions = 1000;
    EXPECT_NE(reportHtml(counted).find(
                  "0.125000, K 1.25000; 9000 positions learnt from, 1000 held out</li>"),
              std::string::npos);

    ReportData all = fitOnly();
    all.matchSource = "match.pgn";
    all.match = MatchLog{"fit", "default", {}, "clock 10+0.1 (seconds, base+increment), depth 60"};
    // Game 3 is the one draw, in the pair of games 2 and 3. That makes 29 wins, one pair of 1.5
    // points and 14 pairs of 2.
    for (int g = 0; g < 30; ++g) {
        all.match->games.push_back({g, g == 3 ? GameOutcome::DRAW : GameOutcome::ENGINE1_WON});
    }
    all.evolutionSource = "average_and_desviation.txt";
    std::istringstream statistics(statisticsText(Population{}) +
                                  statisticsText(spreadPopulation()));
    ASSERT_EQ(readGenerationReports(statistics, all.evolution), std::nullopt);
    const std::string page = reportHtml(all);
    for (const char* part :
         {"<h2 id='match'>", "<h2 id='evolution'>",
          "Match (match.pgn): fit against default: 30 games in pairs, +29 =1 -0, pairs "
          "0/0/0/1/14, Elo +",
          ", LLR ", "SPRT [0, 10]: H1 accepted", "accept H1", "accept H0", "95% interval",
          "(from game 10)", "Evolution (average_and_desviation.txt): 2 statistics reports",
          // What the match was played at, the pairs under their points, the kept pass marked.
          "<p class='note' id='conditions'>Conditions: clock 10+0.1 (seconds, base+increment), "
          "depth 60.</p>",
          "<tr><th>points of fit in a pair</th><th>0</th><th>&frac12;</th><th>1</th>"
          "<th>1&frac12;</th><th>2</th></tr>\n<tr><td>pairs</td><td>0</td><td>0</td><td>0</td>"
          "<td>1</td><td>14</td></tr>",
          "the kept pass", "the dot marks pass 1"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    // Fit, paths, Elo and LLR, 35 weights of the evolution and its total.
    EXPECT_EQ(occurrences(page, "<svg xmlns"), 1u + 35u + 2u + 35u + 1u);
    EXPECT_EQ(occurrences(page, "<svg"), occurrences(page, "</svg>"));
    // Any of these would let the page load something from outside, and it has to stand alone as
    // one file.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // A number that is not a number would be printed as nan. The search covers the whole page, so
    // a label containing those letters fails it too.
    EXPECT_EQ(page.find("nan"), std::string::npos);
}

TEST(RunReport, TrainingShowsItsLossesAndRatePerEpoch) {
    ReportData data;
    data.trainingSource = "net";
    data.training = {
        {1, 0.08, 0.075, 0.001, 60}, {2, 0.07, 0.071, 0.001, 121}, {3, 0.065, 0.069, 0.0003, 183}};
    const std::string page = reportHtml(data);
    EXPECT_NE(page.find("<h2 id='training'>"), std::string::npos);
    EXPECT_EQ(page.find("<h2 id='fit'>"), std::string::npos);
    EXPECT_NE(page.find("Network training (net): 3 epochs in 183 s; training loss 0.080000 "
                        "&rarr; 0.065000, held-out loss 0.075000 &rarr; 0.069000"),
              std::string::npos);
    for (const char* part : {"training positions (mean over the epoch)",
                             "held-out positions (after each epoch)", "learning rate per epoch"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    // One chart for the two losses together and one for the learning rate.
    EXPECT_EQ(occurrences(page, "<svg xmlns"), 2u);
    EXPECT_EQ(page.find("nan"), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
