/*
 * Computes scores, Elo estimates with intervals and a sequential test from pairs of games counted
 * in five bins. PairedScore::add fills the bins as games come in, momentsOf reduces them to
 * weight, mean and variance, and the estimates, the log-likelihood ratio and the texts are built
 * on those. The estimates use the bare counts, while the ratio mixes in a prior, so the two see
 * slightly different means. Everything except PairedScore computes afresh from the counts it is
 * given.
 */
#include "reports/match_statistics.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "text/numbers.h"

namespace tarn {

namespace {

constexpr double Z_95 = 1.959963984540054;
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// A pair's score per game by its half points: 0, 0.25, 0.5, 0.75, 1.
double pairScore(std::size_t halfPoints) {
    // A pair offers four half points, so a win and a draw, three of them, score 0.75 per game.
    return static_cast<double>(halfPoints) / 4.0;
}

// Half points of a game for engine 1: a win 2, a draw (or an unfinished game) 1.
int halfPointsOf(GameOutcome outcome) {
    if (outcome == GameOutcome::ENGINE1_WON) return 2;
    if (outcome == GameOutcome::ENGINE2_WON) return 0;
    return 1;
}

// One decimal, signed, "0.0" for what rounds to nothing, and the infinities named.
std::string signedText(double value) {
    if (std::isinf(value)) return value > 0 ? "+inf" : "-inf";
    // Rounding comes before the sign is printed: -0.04 becomes -0.0, which equals 0.0 and is
    // caught by the next line.
    const double rounded = std::round(value * 10.0) / 10.0;
    if (rounded == 0.0) return "0.0";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", rounded);
    return text;
}

// The weight, mean and variance of the pairs' scores per game, with `prior`
// pairs more spread evenly over the five results.
struct Moments {
    double weight = 0.0;
    double mean = 0.5;
    double variance = 0.0;
};
Moments momentsOf(const PairCounts& counts, double prior) {
    Moments moments;
    // A prior of 1 adds 0.2 to each of the five bins.
    const double each = prior / static_cast<double>(counts.byHalfPoints.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < counts.byHalfPoints.size(); ++i) {
        const double weight = counts.byHalfPoints[i] + each;
        moments.weight += weight;
        sum += weight * pairScore(i);
    }
    // Without pairs and prior the division would be 0 / 0; the defaults stand for an even score
    // without spread.
    if (moments.weight == 0.0) return moments;
    moments.mean = sum / moments.weight;
    // The deviations need the finished mean, hence a second pass. Bins 0/1/2/1/0 give mean 0.5,
    // squares 0.125 and variance 0.03125.
    double squares = 0.0;
    for (std::size_t i = 0; i < counts.byHalfPoints.size(); ++i) {
        const double deviation = pairScore(i) - moments.mean;
        squares += (counts.byHalfPoints[i] + each) * deviation * deviation;
    }
    moments.variance = squares / moments.weight;
    return moments;
}

// The ratio's prior: one pair's worth, so that a run without any spread (every
// pair won, or every pair even) still gathers evidence instead of none.
constexpr double SPRT_PRIOR_PAIRS = 1.0;

}  // namespace

int PairCounts::pairs() const {
    int total = 0;
    for (const int count : byHalfPoints) total += count;
    return total;
}

double PairCounts::meanScore() const {
    return momentsOf(*this, 0.0).mean;
}

double PairCounts::variance() const {
    return momentsOf(*this, 0.0).variance;
}

double eloOfScore(double score) {
    // Callers pass mean plus or minus margin, which can leave the range 0 to 1, where the formula
    // divides by zero or takes the logarithm of a negative number.
    if (score <= 0.0) return -INFINITE;
    if (score >= 1.0) return INFINITE;
    return -400.0 * std::log10(1.0 / score - 1.0);
}

double scoreOfElo(double elo) {
    // The inverse of eloOfScore: 0 gives 0.5 and 400 gives about 0.909.
    return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

EloEstimate eloEstimate(const PairCounts& counts) {
    const int n = counts.pairs();
    if (n == 0) return {0.0, -INFINITE, INFINITE};
    const double mean = counts.meanScore();
    // The margin is taken on the score and each end converted by itself, so the Elo interval is
    // not symmetric about the estimate.
    const double margin = Z_95 * std::sqrt(counts.variance() / n);
    return {eloOfScore(mean), eloOfScore(mean - margin), eloOfScore(mean + margin)};
}

EloEstimate normalisedEloEstimate(const PairCounts& counts) {
    const int n = counts.pairs();
    if (n == 0) return {0.0, -INFINITE, INFINITE};
    // About 347.4. At an even score without draws a game's deviation is 0.5, and dividing by it
    // yields the slope of eloOfScore at that point.
    const double unit = 800.0 / std::log(10.0);
    // The margin depends on the number of pairs alone: 100 pairs give about 48.
    const double margin = Z_95 * unit / std::sqrt(2.0 * n);
    // A pair's score is the mean of two games, so a single game's variance is twice the pair's if
    // the games are independent.
    const double spread = std::sqrt(2.0 * counts.variance());
    const double lead = counts.meanScore() - 0.5;
    // Without spread an uneven score is beyond any number.
    if (spread == 0.0)
        return {lead == 0.0 ? 0.0 : std::copysign(INFINITE, lead), -INFINITE, INFINITE};
    const double elo = lead / spread * unit;
    return {elo, elo - margin, elo + margin};
}

std::string eloText(const PairCounts& counts) {
    if (counts.pairs() == 0) return "Elo: no pairs yet";
    const EloEstimate estimate = eloEstimate(counts);
    std::string text = "Elo " + signedText(estimate.elo);
    // With variance 0 the interval would shrink to the estimate itself.
    if (std::isinf(estimate.elo) || counts.variance() == 0.0) return text;
    return text + " [" + signedText(estimate.lower) + ", " + signedText(estimate.upper) + "]";
}

double Sprt::logLikelihoodRatio(const PairCounts& counts) const {
    // Without this the prior alone would give a ratio, in general not 0.
    if (counts.pairs() == 0) return 0.0;
    const Moments moments = momentsOf(counts, SPRT_PRIOR_PAIRS);
    const double s0 = scoreOfElo(elo0);
    const double s1 = scoreOfElo(elo1);
    // The weight includes the prior pair, and the prior keeps the variance above 0. For 0 against
    // 10 Elo, bins 0/1/2/1/0 give weight 5, variance 0.05 and a ratio of about -0.01.
    return (s1 - s0) * (2.0 * moments.mean - s0 - s1) / (2.0 * moments.variance / moments.weight);
}

double Sprt::lowerBound() const {
    // The lower bound lies below the upper one only while alpha + beta is less than 1.
    return std::log(beta / (1.0 - alpha));
}

double Sprt::upperBound() const {
    return std::log((1.0 - beta) / alpha);
}

// No earlier decision is remembered, so a sequential run has to stop at the first one; later
// counts can lead back to CONTINUE.
SprtDecision Sprt::decide(const PairCounts& counts) const {
    const double llr = logLikelihoodRatio(counts);
    if (llr >= upperBound()) return SprtDecision::ACCEPT_H1;
    if (llr <= lowerBound()) return SprtDecision::ACCEPT_H0;
    return SprtDecision::CONTINUE;
}

std::string decisionText(SprtDecision decision) {
    switch (decision) {
        case SprtDecision::ACCEPT_H0:
            return "H0 accepted";
        case SprtDecision::ACCEPT_H1:
            return "H1 accepted";
        case SprtDecision::CONTINUE:
            return "no decision yet";
    }
    return "";
}

bool PairedScore::add(int game, GameOutcome outcome) {
    const int halfPoints = halfPointsOf(outcome);
    // Games 6 and 7 share key 3, whichever ends first. Indices must not be negative, as -1 / 2 is
    // 0 too.
    const auto waiting = waiting_.find(game / 2);
    if (waiting == waiting_.end()) {
        waiting_.emplace(game / 2, halfPoints);
        return false;
    }
    ++pairs_.byHalfPoints[static_cast<std::size_t>(waiting->second + halfPoints)];
    // Both games enter the totals only now, so games_ and pairs_ cover the same games.
    for (const int points : {waiting->second, halfPoints}) {
        if (points == 2) ++games_.wins;
        if (points == 1) ++games_.draws;
        if (points == 0) ++games_.losses;
    }
    // The erasure comes last because it invalidates the iterator read above.
    waiting_.erase(waiting);
    return true;
}

std::string scoreText(const PairedScore& score, const std::optional<Sprt>& sprt) {
    const MatchScore& games = score.games();
    const auto& pairs = score.pairs().byHalfPoints;
    char text[160];
    std::snprintf(text, sizeof text, "+%d =%d -%d, pairs %d/%d/%d/%d/%d, ", games.wins, games.draws,
                  games.losses, pairs[0], pairs[1], pairs[2], pairs[3], pairs[4]);
    // The buffer is copied into `line` here, which frees it for the ratio below.
    std::string line = text + eloText(score.pairs());
    if (sprt) {
        double llr = sprt->logLikelihoodRatio(score.pairs());
        // No "-0.00".
        if (std::abs(llr) < 0.005) llr = 0.0;
        std::snprintf(text, sizeof text, ", LLR %.2f (%.2f, %.2f)", llr, sprt->lowerBound(),
                      sprt->upperBound());
        line += text;
    }
    return line;
}

}  // namespace tarn

namespace tarn {

std::string ratiosText(const PairedScore& score) {
    const MatchScore& games = score.games();
    // This also holds while a first game waits for its partner, and it keeps the divisions below
    // from a zero total.
    if (games.games() == 0) return "score -, draws -, nElo -";
    const double total = games.games();
    const EloEstimate normalised = normalisedEloEstimate(score.pairs());
    std::string text =
        formatNumber("score %.1f%%", 100.0 * (games.wins + 0.5 * games.draws) / total) +
        formatNumber(", draws %.1f%%", 100.0 * games.draws / total) + ", nElo " +
        signedText(normalised.elo);
    // As for the Elo: no interval while every pair scored the same.
    if (score.pairs().variance() == 0.0) return text;
    return text + " [" + signedText(normalised.lower) + ", " + signedText(normalised.upper) + "]";
}

}  // namespace tarn
