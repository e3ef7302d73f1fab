#include "reports/match_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarn::test {
namespace {

// The counts of a list of pair results in half points (0 to 4).
PairCounts countsOf(const std::vector<int>& halfPoints) {
    PairCounts counts;
    for (const int h : halfPoints) ++counts.byHalfPoints[static_cast<std::size_t>(h)];
    return counts;
}

// The mean and variance of the pairs' scores per game, one pair at a time.
struct Moments {
    double mean;
    double variance;
};
Moments momentsOf(const std::vector<int>& halfPoints) {
    double sum = 0.0, squares = 0.0;
    for (const int h : halfPoints) {
        sum += h / 4.0;
        squares += (h / 4.0) * (h / 4.0);
    }
    const double n = static_cast<double>(halfPoints.size());
    return {sum / n, squares / n - (sum / n) * (sum / n)};
}

// The ratio by its formula, with one pair more spread evenly over the five results.
double ratioOf(const std::vector<int>& halfPoints, double elo0, double elo1) {
    double weight = 1.0, sum = 0.5, squares = 0.0;
    for (const int h : halfPoints) {
        weight += 1.0;
        sum += h / 4.0;
    }
    const double mean = sum / weight;
    for (int h = 0; h <= 4; ++h) squares += 0.2 * (h / 4.0 - mean) * (h / 4.0 - mean);
    for (const int h : halfPoints) squares += (h / 4.0 - mean) * (h / 4.0 - mean);
    const double variance = squares / weight;
    const double s0 = 1.0 / (1.0 + std::pow(10.0, -elo0 / 400.0));
    const double s1 = 1.0 / (1.0 + std::pow(10.0, -elo1 / 400.0));
    return (s1 - s0) * (2.0 * mean - s0 - s1) / (2.0 * variance / weight);
}

double elo(double score) {
    return 400.0 * std::log10(score / (1.0 - score));
}

std::vector<int> repeated(const std::vector<int>& pattern, int times) {
    std::vector<int> all;
    for (int t = 0; t < times; ++t) all.insert(all.end(), pattern.begin(), pattern.end());
    return all;
}

TEST(MatchStatistics, EloAndIntervalFromThePairs) {
    for (const std::vector<int>& pairs :
         {repeated({2, 3, 2, 1, 4}, 10), repeated({0, 1, 2, 3, 4}, 3), repeated({2, 2, 2, 3}, 25),
          repeated({1, 2, 2, 2, 0, 3}, 40)}) {
        const Moments moments = momentsOf(pairs);
        const PairCounts counts = countsOf(pairs);
        EXPECT_NEAR(counts.meanScore(), moments.mean, 1e-12);
        EXPECT_NEAR(counts.variance(), moments.variance, 1e-12);
        const double margin =
            1.959964 * std::sqrt(moments.variance / static_cast<double>(pairs.size()));
        const EloEstimate estimate = eloEstimate(counts);
        EXPECT_NEAR(estimate.elo, elo(moments.mean), 1e-9);
        EXPECT_NEAR(estimate.lower, elo(moments.mean - margin), 0.01);
        EXPECT_NEAR(estimate.upper, elo(moments.mean + margin), 0.01);
    }
    // By hand: pairs 1.5, 1 and 0.5 points score 0.5 per game with variance 1/24;
    // over 24 pairs the margin is 1.96 / 24 = 0.0817, Elo -0.0 [-57.3, +57.3].
    const PairCounts even = countsOf(repeated({3, 2, 1}, 8));
    EXPECT_NEAR(eloEstimate(even).upper, 57.27, 0.05);
    EXPECT_EQ(eloText(even), "Elo 0.0 [-57.3, +57.3]");
}

TEST(MatchStatistics, EloTextStaysSaneAtTheEdges) {
    const struct {
        std::vector<int> pairs;
        const char* text;
    } cases[] = {
        {{}, "Elo: no pairs yet"},
        {{4, 4, 4}, "Elo +inf"},
        {{0}, "Elo -inf"},
        // Every pair the same: no spread to measure an interval by.
        {{2, 2, 2, 2}, "Elo 0.0"},
        {{3, 3}, "Elo +190.8"},
        // A bound beyond a score of 1 is infinite, not clamped.
        {{4, 3}, "Elo +338.0 [+148.7, +inf]"},
    };
    for (const auto& c : cases) EXPECT_EQ(eloText(countsOf(c.pairs)), c.text);
    // Just below zero (-0.04 Elo, upper bound +0.04) shows as 0.0, never -0.0.
    std::vector<int> nearlyEven = repeated({2}, 4000);
    nearlyEven.push_back(1);
    EXPECT_LT(eloEstimate(countsOf(nearlyEven)).elo, 0.0);
    EXPECT_EQ(eloText(countsOf(nearlyEven)), "Elo 0.0 [-0.1, 0.0]");
}

TEST(MatchStatistics, SprtRatioFromTheLogisticApproximationOnPairs) {
    const Sprt sprt{0.0, 10.0};
    EXPECT_NEAR(sprt.lowerBound(), std::log(0.05 / 0.95), 1e-12);
    EXPECT_NEAR(sprt.upperBound(), std::log(0.95 / 0.05), 1e-12);
    const std::vector<int> pairs = repeated({2, 3, 2, 1, 3}, 20);
    EXPECT_NEAR(sprt.logLikelihoodRatio(countsOf(pairs)), ratioOf(pairs, 0.0, 10.0), 1e-9);
    // By hand, without the prior: mean 0.55 and variance 0.035 per game over 100
    // pairs give 1.760; the prior pair pulls it to 1.72.
    EXPECT_NEAR(ratioOf(pairs, 0.0, 10.0), 1.72, 0.01);
    EXPECT_EQ(sprt.decide(countsOf(pairs)), SprtDecision::CONTINUE);
    EXPECT_EQ(sprt.logLikelihoodRatio({}), 0.0);
    const Sprt shifted{-5.0, 5.0, 0.1, 0.2};
    EXPECT_NEAR(shifted.logLikelihoodRatio(countsOf(pairs)), ratioOf(pairs, -5.0, 5.0), 1e-9);
    EXPECT_NEAR(shifted.lowerBound(), std::log(0.2 / 0.9), 1e-12);
}

// The pair after which the test first stops, by the formula, and by the test.
TEST(MatchStatistics, SprtStopsAtTheFirstPairBeyondABound) {
    const Sprt sprt{0.0, 10.0};
    const struct {
        std::vector<int> pattern;
        SprtDecision decision;
        int atMost;
    } cases[] = {
        {{3, 2, 2, 1, 3}, SprtDecision::ACCEPT_H1, 100000},
        {{1, 2, 2, 3, 1}, SprtDecision::ACCEPT_H0, 100000},
        {{2, 3, 1, 2}, SprtDecision::ACCEPT_H0, 100000},
        // Runs without any spread decide all the same: every pair won soon
        // accepts H1, every pair even in time accepts H0.
        {{4}, SprtDecision::ACCEPT_H1, 15},
        {{2}, SprtDecision::ACCEPT_H0, 100000},
    };
    for (const auto& c : cases) {
        std::vector<int> pairs;
        int expected = 0;
        SprtDecision decision = SprtDecision::CONTINUE;
        int n = 0;
        while (decision == SprtDecision::CONTINUE && n < 100000) {
            pairs.push_back(c.pattern[static_cast<std::size_t>(n++) % c.pattern.size()]);
            if (expected == 0 && std::abs(ratioOf(pairs, 0.0, 10.0)) >= std::log(19.0))
                expected = n;
            decision = sprt.decide(countsOf(pairs));
        }
        EXPECT_EQ(n, expected);
        EXPECT_EQ(decision, c.decision);
        EXPECT_LE(n, c.atMost);
    }
}

TEST(MatchStatistics, PairsCountWhenBothGamesAreInWhateverTheOrder) {
    PairedScore score;
    using enum GameOutcome;
    // Games 0 and 1 are pair 0, 2 and 3 pair 1, 4 and 5 pair 2.
    EXPECT_FALSE(score.add(3, ENGINE1_WON));
    EXPECT_FALSE(score.add(0, ENGINE2_WON));
    EXPECT_EQ(score.pairs().pairs(), 0);
    EXPECT_EQ(score.waitingGames(), 2);
    EXPECT_TRUE(score.add(2, UNFINISHED));
    EXPECT_TRUE(score.add(1, DRAW));
    EXPECT_FALSE(score.add(5, ENGINE1_WON));
    EXPECT_EQ(score.waitingGames(), 1);
    EXPECT_EQ(score.pairs().byHalfPoints, (std::array<int, 5>{0, 1, 0, 1, 0}));
    EXPECT_EQ(score.games().wins, 1);
    EXPECT_EQ(score.games().draws, 2);
    EXPECT_EQ(score.games().losses, 1);
    // The ratio is -0.004 here: shown as 0.00, never -0.00.
    EXPECT_EQ(scoreText(score, Sprt{0.0, 10.0}),
              "+1 =2 -1, pairs 0/1/0/1/0, Elo 0.0 [-296.6, +296.6], LLR 0.00 (-2.94, 2.94)");
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

TEST(MatchStatistics, NormalisedEloWeighsTheLeadByTheSpread) {
    // By hand: pairs 1.5 and 1 points (0.75 and 0.5 per game) alike score 0.625
    // with variance 1/64 a pair, a game's deviation sqrt(2/64) = 0.1768, so nElo
    // = 0.125 / 0.1768 * 347.44 = 245.7, and 16 pairs give +-1.96 * 347.44 / sqrt(32) = 120.4.
    PairCounts counts;
    counts.byHalfPoints = {0, 0, 8, 8, 0};
    const EloEstimate normalised = normalisedEloEstimate(counts);
    EXPECT_NEAR(normalised.elo, 245.7, 0.05);
    EXPECT_NEAR(normalised.upper - normalised.elo, 120.4, 0.05);
    EXPECT_NEAR(normalised.elo - normalised.lower, 120.4, 0.05);
    // The same lead with twice the spread is half as sure.
    counts.byHalfPoints = {0, 8, 0, 0, 8};
    EXPECT_NEAR(normalisedEloEstimate(counts).elo, 0.125 / std::sqrt(2 * 0.140625) * 347.44, 0.05);

    const struct {
        std::array<int, 5> pairs;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0}, "score -, draws -, nElo -"},
        {{0, 0, 0, 0, 3}, "score 100.0%, draws 0.0%, nElo +inf"},
        {{0, 0, 4, 0, 0}, "score 50.0%, draws 100.0%, nElo 0.0"},
        {{0, 0, 8, 8, 0}, "score 62.5%, draws 75.0%, nElo +245.7 [+125.3, +366.1]"},
    };
    for (const auto& c : cases) {
        PairedScore score;
        int game = 0;
        // Each pair as its two games: 3 half points a win and a draw, 2 two draws.
        for (int halfPoints = 0; halfPoints < 5; ++halfPoints) {
            for (int n = 0; n < c.pairs[static_cast<std::size_t>(halfPoints)]; ++n) {
                const int first = (halfPoints + 1) / 2;
                for (const int points : {first, halfPoints - first}) {
                    score.add(game++, points == 2   ? GameOutcome::ENGINE1_WON
                                      : points == 1 ? GameOutcome::DRAW
                                                    : GameOutcome::ENGINE2_WON);
                }
            }
        }
        EXPECT_EQ(ratiosText(score), c.text);
    }
}

}  // namespace
}  // namespace tarn::test
