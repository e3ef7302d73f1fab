/*
 * Builds one HTML page, with its style and SVG charts inline, from the logs of the fit, a match,
 * the evolution, the network training and an SPSA run. reportHtml checks which data is there and
 * writes first a summary list, then the sections, in the same order. The summary and section
 * functions rely on those checks and take the first or last entry without asking again. The match
 * is replayed once and its course shared by summary and section, and bestPassOf gives the fit's
 * summary, charts and table the same pass.
 */
#include "reports/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/numbers.h"
#include "weights/fit_parameters.h"

namespace tarn {

namespace {

constexpr double WIDE = 1100;
constexpr double TALL = 320;
// The interval of the first games spans hundreds of Elo; the chart starts later.
constexpr int FIRST_CHARTED_GAME = 10;

// The selectors .summary, .grid and .note have to match the class names written by the functions
// below.
const char* STYLE = R"(
body { font-family: sans-serif; margin: 24px; color: #222; max-width: 1240px; }
h1 { font-size: 24px; } h2 { font-size: 19px; margin-top: 36px; border-bottom: 1px solid #ccc; }
.summary li { margin: 4px 0; }
.grid { display: flex; flex-wrap: wrap; gap: 4px; }
table { border-collapse: collapse; font-size: 13px; }
td, th { border: 1px solid #ccc; padding: 2px 8px; text-align: right; }
td:first-child, th:first-child { text-align: left; }
.note { color: #555; font-size: 13px; }
)";

// An error of 0 stands for one that was not logged. A single positive value is enough to make the
// whole report go by held-out errors.
bool heldOutLogged(const std::vector<LoggedPass>& errors) {
    return std::any_of(errors.begin(), errors.end(),
                       [](const LoggedPass& pass) { return pass.heldOut > 0; });
}

// A row of small charts with the legend they share.
void chartGrid(std::ostringstream& html, const std::vector<ChartLine>& legend,
               const std::vector<Chart>& charts) {
    html << "<svg width='900' height='22'>" << legendSvg(legend, 4, 11) << "</svg>\n"
         << "<div class='grid'>\n";
    for (const Chart& chart : charts) html << chartSvg(chart);
    html << "</div>\n";
}

// The chart comes in by value, so only the copy is resized and a finished chart can be enlarged
// without touching its maker.
Chart wide(Chart chart) {
    chart.width = WIDE;
    chart.height = TALL;
    return chart;
}

// Needs at least one logged pass, because it reads the first and last entries.
std::string fitSummary(const ReportData& data) {
    const std::vector<LoggedPass>& errors = data.fit.errors;
    const LoggedPass& first = errors.front();
    // bestPassOf returns a place in the list; the pass number printed below is the one stored in
    // the entry at that place.
    const LoggedPass& best = errors[static_cast<std::size_t>(bestPassOf(errors))];
    std::string text =
        "Fit (" + escaped(data.fitSource) + "): " + std::to_string(errors.back().pass) +
        " passes, best pass " + std::to_string(best.pass) + "; training error " +
        formatNumber("%.6f", first.training) + " &rarr; " + formatNumber("%.6f", best.training);
    // The same test that bestPassOf uses, so the held-out error is shown exactly when it decided
    // the best pass.
    if (heldOutLogged(errors)) {
        text += ", held-out error " + formatNumber("%.6f", first.heldOut) + " &rarr; " +
                formatNumber("%.6f", best.heldOut);
    }
    // What the fit worked with: its K and its positions.
    if (best.k > 0) text += ", K " + formatNumber("%.5f", best.k);
    // The training count is 0 when no checkpoint told the positions, and then neither number is
    // printed.
    if (data.fit.trainingPositions > 0) {
        text += "; " + std::to_string(data.fit.trainingPositions) + " positions learnt from, " +
                std::to_string(data.fit.heldOutPositions) + " held out";
    }
    return text;
}

std::string conditionsText(const MatchLog& log) {
    return log.conditions.empty() ? "limits not recorded in the games" : log.conditions;
}

// The pairs by A's points, each count under its label.
void pairTable(std::ostringstream& html, const MatchLog& log, const PairCounts& pairs) {
    // The labels follow the order of byHalfPoints: bin 3 holds three half points, hence 1&frac12;.
    // They are HTML entities already and must not go through escaped(), unlike the player's name.
    static constexpr const char* POINTS[] = {"0", "&frac12;", "1", "1&frac12;", "2"};
    html << "<table id='pairs'><tr><th>points of " << escaped(log.a) << " in a pair</th>";
    for (const char* points : POINTS) html << "<th>" << points << "</th>";
    html << "</tr>\n<tr><td>pairs</td>";
    for (const int count : pairs.byHalfPoints) html << "<td>" << count << "</td>";
    html << "</tr>\n</table>\n";
}

// As match prints it at the end.
std::string matchSummary(const ReportData& data, const MatchCourse& course) {
    // Needs a match with at least one complete pair. The decision comes from the final counts, so
    // a run whose ratio crossed a bound and came back reads as undecided here, even though the
    // chart shows the crossing.
    return "Match (" + escaped(data.matchSource) + "): " + escaped(data.match->a) + " against " +
           escaped(data.match->b) + ": " + std::to_string(course.score.games().games()) +
           " games in pairs, " + escaped(scoreText(course.score, data.sprt)) + ", SPRT [" +
           formatNumber("%g", data.sprt.elo0) + ", " + formatNumber("%g", data.sprt.elo1) +
           "]: " + decisionText(data.sprt.decide(course.score.pairs())) + "; " +
           escaped(conditionsText(*data.match));
}

// Needs at least one report. A total that falls from the first to the last report means that the
// population has drawn together.
std::string evolutionSummary(const ReportData& data) {
    return "Evolution (" + escaped(data.evolutionSource) +
           "): " + std::to_string(data.evolution.size()) + " statistics reports, total deviation " +
           formatNumber("%.1f", data.evolution.front().total) + " &rarr; " +
           formatNumber("%.1f", data.evolution.back().total) + " centipawns";
}

// Each weight's default, start and best value, the changed ones marked.
void weightTable(std::ostringstream& html, const WeightPath& paths, int best) {
    // A default-constructed set of parameters supplies the values of the "default" column.
    const EvaluationParameters defaults;
    html << "<table><tr><th>weight</th><th>default</th><th>start</th><th>best pass</th>"
         << "<th>change</th></tr>\n";
    // The largest changes first, then the table's own order.
    std::vector<int> order(FIT_PARAMETER_COUNT);
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) order[index] = index;
    // The change is measured from the first pass, not from the default, so a fit that started
    // elsewhere is ranked by what it moved itself. The absolute value puts -12 ahead of +5.
    const auto change = [&](int index) {
        return std::abs(paths[static_cast<std::size_t>(best)][index] - paths.front()[index]);
    };
    // A stable sort keeps equal changes in index order; without it the unchanged weights, all with
    // change 0, could come out in any order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return change(a) > change(b); });
    for (const int index : order) {
        const double start = paths.front()[index];
        const double end = paths[static_cast<std::size_t>(best)][index];
        // Entries from PARAMETER_COUNT on are listed only if they moved or started away from their
        // default. Those below it appear even when nothing changed, so the table always shows them
        // in full.
        if (index >= PARAMETER_COUNT && start == end && start == fitParameter(defaults, index))
            continue;
        // An unchanged weight gets an empty cell in place of "+0", which makes the changed ones
        // stand out.
        html << "<tr><td>" << fitParameterName(index) << "</td><td>"
             << fitParameter(defaults, index) << "</td><td>" << start << "</td><td>" << end
             << "</td><td>" << (end == start ? "" : formatNumber("%+g", end - start))
             << "</td></tr>\n";
    }
    html << "</table>\n";
}

void fitSection(std::ostringstream& html, const ReportData& data) {
    // This place in the error list is also printed as the pass number and used as index into the
    // paths, so both lists have to start at pass 0 and leave no pass out.
    const int best = bestPassOf(data.fit.errors);
    html << "<h2 id='fit'>Fit: error per pass</h2>\n<p class='note'>The mean squared error "
         << "between each position's game result and the result the evaluation predicts, on "
         << "the positions the fit learns from and on those it holds out. The fit keeps the "
         << "weights of pass " << best << ".</p>\n"
         << chartSvg(wide(fitErrorChart(data.fit.errors)));
    // The error chart needs only the errors; without logged weights the section ends after it.
    if (data.fit.paths.empty()) return;
    html << "<h2 id='weights'>Fit: each weight's path</h2>\n<p class='note'>The value after "
         << "every pass against the built-in default, in centipawns (the share in percent); the "
         << "dot marks pass " << best << ", whose values the fit keeps and the table below "
         << "lists, the largest changes first.</p>\n";
    chartGrid(html, weightPathLegend(true), weightPathCharts(data.fit.paths, best));
    // Errors and paths are separate lists and the paths may be shorter. If the best pass has no
    // weights, the table is left out, as it would read beyond the end.
    if (static_cast<std::size_t>(best) < data.fit.paths.size()) {
        weightTable(html, data.fit.paths, best);
    }
}

void matchSection(std::ostringstream& html, const ReportData& data, const MatchCourse& course) {
    // A match shorter than the limit starts at its last point instead: after 6 games `first` is 6
    // and the Elo chart holds at most that one point. The call to back() needs a complete pair,
    // which reportHtml makes sure of.
    const int first = std::min(FIRST_CHARTED_GAME, course.points.back().games);
    ChartLine elo{"Elo of " + data.match->a, {}, {}, colours::BLUE};
    ChartBand interval{"95% interval", {}, {}, {}, colours::SKY};
    ChartLine llr{"log-likelihood ratio", {}, {}, colours::BLUE};
    for (const MatchPoint& point : course.points) {
        // The ratio is stored before the test below, so its chart runs from the first pair while
        // the Elo chart may start later.
        llr.x.push_back(point.games);
        llr.y.push_back(point.llr);
        // Every point won or lost lies beyond any Elo: such a count is not charted.
        const bool finite = std::isfinite(point.elo.lower) && std::isfinite(point.elo.upper);
        if (point.games < first || !finite) continue;
        // Line and band get their values together, which keeps their x lists equal and each bound
        // at the game count of its estimate.
        elo.x.push_back(point.games);
        elo.y.push_back(point.elo.elo);
        interval.x.push_back(point.games);
        interval.low.push_back(point.elo.lower);
        interval.high.push_back(point.elo.upper);
    }
    Chart eloChart = makeChart("Elo difference of " + data.match->a + " against " + data.match->b +
                                   " (from game " + std::to_string(first) + ")",
                               "games played", "Elo", WIDE, TALL);
    eloChart.bands.push_back(interval);
    eloChart.references.push_back({"no difference", 0.0, colours::GREY});
    eloChart.lines.push_back(elo);
    // The error rates in the title are fixed text and match the defaults of Sprt; the hypotheses
    // are taken from the data.
    Chart llrChart =
        makeChart("SPRT of H0: Elo " + formatNumber("%g", data.sprt.elo0) + " against H1: Elo " +
                      formatNumber("%g", data.sprt.elo1) + " (alpha = beta = 0.05)",
                  "games played", "log-likelihood ratio", WIDE, TALL);
    // The bounds depend on alpha and beta alone, so they are level lines, at about 2.94 and -2.94
    // for rates of 0.05. The test is decided where the ratio's line reaches one of them.
    llrChart.references.push_back({"accept H1", data.sprt.upperBound(), colours::GREEN});
    llrChart.references.push_back({"accept H0", data.sprt.lowerBound(), colours::VERMILLION});
    llrChart.lines.push_back(llr);
    html << "<h2 id='match'>Match</h2>\n<p class='note' id='conditions'>Conditions: "
         << escaped(conditionsText(*data.match)) << ".</p>\n";
    pairTable(html, *data.match, course.score.pairs());
    html << chartSvg(wide(eloChart)) << chartSvg(wide(llrChart));
}

// Needs at least one epoch. Epoch number and seconds are read from the last entry only, so both
// have to count from the start of the training and not from the entry before.
std::string trainingSummary(const ReportData& data) {
    const EpochLoss& first = data.training.front();
    const EpochLoss& last = data.training.back();
    return "Network training (" + escaped(data.trainingSource) +
           "): " + std::to_string(last.epoch) + (last.epoch == 1 ? " epoch in " : " epochs in ") +
           formatNumber("%.0f", last.seconds) + " s; training loss " +
           formatNumber("%.6f", first.training) + " &rarr; " + formatNumber("%.6f", last.training) +
           ", held-out loss " + formatNumber("%.6f", first.heldOut) + " &rarr; " +
           formatNumber("%.6f", last.heldOut);
}

void trainingSection(std::ostringstream& html, const ReportData& data) {
    html << "<h2 id='training'>Network training: loss per epoch</h2>\n<p class='note'>The "
         << "loss of the network's predicted result against the blend of the search's score "
         << "and the game's result: the mean over each epoch's training positions as it learnt, "
         << "and on the held-out positions after the epoch.</p>\n"
         << chartSvg(wide(trainingLossChart(data.training)))
         << chartSvg(wide(learningRateChart(data.training)));
}

std::string spsaSummary(const ReportData& data) {
    // The first entry of the values is the start before any iteration, so 11 entries mean 10
    // iterations. The size is unsigned: with no entries the subtraction would wrap round to a huge
    // number. The games need an entry too, for back().
    return "SPSA of the search constants (" + escaped(data.spsaSource) +
           "): " + std::to_string(data.spsa.values.size() - 1) + " iterations, " +
           std::to_string(data.spsa.games.back()) + " games";
}

void spsaSection(std::ostringstream& html, const ReportData& data) {
    html << "<h2 id='spsa'>SPSA: each search constant's path</h2>\n<p class='note'>The value "
         << "the modern search's constant stands at after each iteration, by games played, "
         << "against the table's default; the games play it rounded.</p>\n";
    chartGrid(html, spsaPathLegend(), spsaPathCharts(data.spsa));
}

// The population size in the note is fixed text; it does not follow from the reports.
void evolutionSection(std::ostringstream& html, const ReportData& data) {
    html << "<h2 id='evolution'>Evolution</h2>\n<p class='note'>Each weight of the population "
         << "of 50 over the generations, in centipawns.</p>\n";
    chartGrid(html, evolutionLegend(), weightEvolutionCharts(data.evolution));
    html << chartSvg(wide(totalDeviationChart(data.evolution)));
}

}  // namespace

// Returns 0 for an empty list, which is no valid place, so callers check for entries first.
int bestPassOf(const std::vector<LoggedPass>& errors) {
    const bool heldOut = heldOutLogged(errors);
    std::size_t best = 0;
    for (std::size_t i = 1; i < errors.size(); ++i) {
        // One kind of error is chosen for the entire list, so that training and held-out errors
        // are never compared with each other.
        const double error = heldOut ? errors[i].heldOut : errors[i].training;
        // The strict comparison keeps the earliest of equal passes: 0.081, 0.079, 0.079 gives
        // place 1.
        if (error < (heldOut ? errors[best].heldOut : errors[best].training)) best = i;
    }
    return static_cast<int>(best);
}

std::string reportHtml(const ReportData& data) {
    std::optional<MatchCourse> course;
    // The course stays empty without a match, and the checks on it below then cover both the
    // missing match and the one without a complete pair.
    if (data.match) course = matchCourse(*data.match, data.sprt);
    // Games whose partner is missing give no pair.
    if (course && course->points.empty()) course.reset();
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang='en'>\n<head>\n<meta charset='utf-8'>\n"
         << "<title>Tarn: what the tuning learnt</title>\n<style>" << STYLE
         << "</style>\n</head>\n<body>\n<h1>Tarn: what the tuning learnt</h1>\n"
         << "<ul class='summary'>\n";
    if (!data.fit.errors.empty()) html << "<li>" << fitSummary(data) << "</li>\n";
    if (course) html << "<li>" << matchSummary(data, *course) << "</li>\n";
    if (!data.evolution.empty()) html << "<li>" << evolutionSummary(data) << "</li>\n";
    if (!data.training.empty()) html << "<li>" << trainingSummary(data) << "</li>\n";
    if (!data.spsa.values.empty()) html << "<li>" << spsaSummary(data) << "</li>\n";
    html << "</ul>\n";
    // Each section is guarded by the same condition as its summary line, so neither appears
    // without the other.
    if (!data.fit.errors.empty()) fitSection(html, data);
    if (course) matchSection(html, data, *course);
    if (!data.evolution.empty()) evolutionSection(html, data);
    if (!data.training.empty()) trainingSection(html, data);
    if (!data.spsa.values.empty()) spsaSection(html, data);
    html << "</body>\n</html>\n";
    return html.str();
}

}  // namespace tarn
