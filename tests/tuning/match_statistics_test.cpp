/*
 * Recomputes Elo estimates and the sequential test from their formulas and compares them with the
 * library. pointsOf expands a result into single game points, so mean and variance come by another
 * route than three counts. The last test finds the stopping game twice, once by formula and once
 * by feeding growing scores to decide, and both must name the same game.
 */
#include "tuning/match_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarn::test {
namespace {

// The score per game and its variance from the points of the games one by one.
struct Points {
    double mean;
    double variance;
};
// At least one game is needed, since the sums are divided by the number of points. For 60, 20, 20
// the mean is 70 / 100 = 0.7 and the variance 65 / 100 - 0.49 = 0.16.
Points pointsOf(int wins, int draws, int losses) {
    std::vector<double> points;
    points.insert(points.end(), wins, 1.0);
    points.insert(points.end(), draws, 0.5);
    points.insert(points.end(), losses, 0.0);
    double sum = 0.0, squares = 0.0;
    for (const double p : points) {
        sum += p;
        squares += p * p;
    }
    const double n = static_cast<double>(points.size());
    return {sum / n, squares / n - (sum / n) * (sum / n)};
}

// Valid only strictly between 0 and 1; a score of 0.5 gives 0.
double elo(double score) {
    return 400.0 * std::log10(score / (1.0 - score));
}

TEST(MatchStatistics, EloAndIntervalFromWinsDrawsAndLosses) {
    const struct {
        int wins, draws, losses;
    } cases[] = {{60, 20, 20}, {10, 10, 10}, {3, 90, 7}, {120, 300, 80}, {30, 5, 25}};
    for (const auto& c : cases) {
        const Points points = pointsOf(c.wins, c.draws, c.losses);
        const double n = c.wins + c.draws + c.losses;
        // The standard error of the mean is sqrt(variance / n): sqrt(0.16 / 100) = 0.04 for the
        // first case.
        const double margin = 1.96 * std::sqrt(points.variance / n);
        const EloEstimate estimate = eloEstimate({c.wins, c.draws, c.losses});
        EXPECT_NEAR(estimate.elo, elo(points.mean), 1e-9);
        // 1.96 is a rounded quantile, so the bounds get a wider tolerance than the estimate
        // itself.
        EXPECT_NEAR(estimate.lower, elo(points.mean - margin), 0.05);
        EXPECT_NEAR(estimate.upper, elo(points.mean + margin), 0.05);
    }
    // Worked by hand: 0.7 is +147.2; 0.7 -+ 1.96 * 0.04 gives +86.2 and +218.3.
    const EloEstimate worked = eloEstimate({60, 20, 20});
    EXPECT_NEAR(worked.elo, 147.19, 0.01);
    EXPECT_NEAR(worked.lower, 86.2, 0.1);
    EXPECT_NEAR(worked.upper, 218.3, 0.1);
}

TEST(MatchStatistics, ScoresOfNoneOrAllPointsClampAndNoGamesSaysNothing) {
    // A full score would put a zero under the division and make the Elo infinite; the estimate
    // stops at 1200 instead.
    EXPECT_EQ(eloEstimate({5, 0, 0}).elo, 1200.0);
    EXPECT_EQ(eloEstimate({5, 0, 0}).lower, 1200.0);
    EXPECT_EQ(eloEstimate({0, 0, 4}).upper, -1200.0);
    const EloEstimate none = eloEstimate({});
    EXPECT_EQ(none.elo, 0.0);
    // Without games the interval spans the whole clamped range.
    EXPECT_EQ(none.lower, -1200.0);
    EXPECT_EQ(none.upper, 1200.0);
}

TEST(MatchStatistics, SprtBoundsAndRatioFromTheFormulas) {
    const Sprt sprt{0.0, 10.0};
    // Error rates of 5% on both sides give bounds of about -2.944 and +2.944.
    EXPECT_NEAR(sprt.lowerBound(), std::log(0.05 / 0.95), 1e-12);
    EXPECT_NEAR(sprt.upperBound(), std::log(0.95 / 0.05), 1e-12);
    const double s0 = 0.5;
    // The score expected at +10 Elo, about 0.5144; s0 is the one at 0 Elo.
    const double s1 = 1.0 / (1.0 + std::pow(10.0, -10.0 / 400.0));
    const Points points = pointsOf(60, 20, 20);
    const double expected =
        (s1 - s0) * (2.0 * points.mean - s0 - s1) / (2.0 * points.variance / 100);
    EXPECT_NEAR(sprt.logLikelihoodRatio({60, 20, 20}), expected, 1e-9);
    EXPECT_NEAR(expected, 1.734, 0.001);
    // 1.734 lies between the bounds, so the test goes on.
    EXPECT_EQ(sprt.decide({60, 20, 20}), SprtDecision::CONTINUE);
    // All draws have no spread: no evidence either way.
    EXPECT_EQ(sprt.logLikelihoodRatio({0, 50, 0}), 0.0);
}

// Plays the pattern (1 win, 0.5 draw, 0 loss) over and over; the game after
// which the test first stops, and its decision.
std::pair<int, SprtDecision> firstDecision(const Sprt& sprt, const std::vector<double>& pattern) {
    MatchScore score;
    for (int game = 1; game <= 100000; ++game) {
        const double p = pattern[static_cast<std::size_t>(game - 1) % pattern.size()];
        if (p == 1.0) ++score.wins;
        if (p == 0.5) ++score.draws;
        if (p == 0.0) ++score.losses;
        const SprtDecision decision = sprt.decide(score);
        if (decision != SprtDecision::CONTINUE) return {game, decision};
    }
    // Game 0 means no decision was reached; it can't equal an expected count, which is at least 1.
    return {0, SprtDecision::CONTINUE};
}

TEST(MatchStatistics, SprtStopsWhereTheRatioFirstCrossesABound) {
    const Sprt sprt{0.0, 10.0};
    const double s0 = 0.5;
    const double s1 = 1.0 / (1.0 + std::pow(10.0, -10.0 / 400.0));
    const double bound = std::log(19.0);
    // An even score of 0.5 lies below 0.5072, the midpoint of s0 and s1, so the two balanced
    // patterns drift slowly towards H0.
    const struct {
        std::vector<double> pattern;
        SprtDecision decision;
    } cases[] = {
        {{1, 1, 0.5, 0}, SprtDecision::ACCEPT_H1},
        {{0, 0, 0.5, 1}, SprtDecision::ACCEPT_H0},
        {{1, 0, 0.5, 0.5}, SprtDecision::ACCEPT_H0},
        {{1, 0.5, 0.5, 0.5, 0.5, 0}, SprtDecision::ACCEPT_H0},
    };
    for (const auto& c : cases) {
        // The first game count, from the formula, whose ratio is beyond a bound.
        int expected = 0;
        // Ends only when a bound is crossed, so a pattern added here must drift to one side.
        for (int n = 1; expected == 0; ++n) {
            int wins = 0, draws = 0, losses = 0;
            for (int g = 0; g < n; ++g) {
                const double p = c.pattern[static_cast<std::size_t>(g) % c.pattern.size()];
                wins += p == 1.0;
                draws += p == 0.5;
                losses += p == 0.0;
            }
            const Points points = pointsOf(wins, draws, losses);
            // While all games so far ended alike the variance is zero and the ratio can't be
            // divided out; the first pattern opens with two wins.
            if (points.variance <= 0) continue;
            const double llr = (s1 - s0) * (2 * points.mean - s0 - s1) / (2 * points.variance / n);
            if (std::abs(llr) >= bound) expected = n;
        }
        const auto [game, decision] = firstDecision(sprt, c.pattern);
        EXPECT_EQ(game, expected);
        EXPECT_EQ(decision, c.decision);
    }
}

}  // namespace
}  // namespace tarn::test
