/*
 * Derives a match's score, its Elo with a 95% interval and the sequential test's decision from
 * win, draw and loss counts alone. The interval and the log-likelihood ratio both rest on the
 * variance of the points per game. The decision compares that ratio with two logarithmic bounds,
 * which are finite only for alpha and beta strictly between 0 and 1.
 */
#include "tuning/match_statistics.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

constexpr double Z_95 = 1.959963984540054;
constexpr double ELO_LIMIT = 1200.0;

}  // namespace

double MatchScore::score() const {
    if (games() == 0) return 0.5;
    return (wins + 0.5 * draws) / games();
}

double eloOfScore(double score) {
    if (score <= 0.0) return -ELO_LIMIT;
    if (score >= 1.0) return ELO_LIMIT;
    // A score of 0.75 gives 1 / 0.75 - 1 = 0.333, whose log10 is -0.477, so about +191 Elo.
    return std::clamp(-400.0 * std::log10(1.0 / score - 1.0), -ELO_LIMIT, ELO_LIMIT);
}

double scoreOfElo(double elo) {
    return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

EloEstimate eloEstimate(const MatchScore& score) {
    const double n = score.games();
    const double s = score.score();
    if (n == 0) return {0.0, -ELO_LIMIT, ELO_LIMIT};
    const double variance = (score.wins * (1.0 - s) * (1.0 - s) +
                             score.draws * (0.5 - s) * (0.5 - s) + score.losses * s * s) /
                            n;
    const double margin = Z_95 * std::sqrt(variance / n);
    // The margin is applied to the score and converted afterwards, so the Elo interval is usually
    // lopsided. An end outside 0 to 1 becomes the limit.
    return {eloOfScore(s), eloOfScore(s - margin), eloOfScore(s + margin)};
}

double Sprt::logLikelihoodRatio(const MatchScore& score) const {
    const double n = score.games();
    if (n == 0) return 0.0;
    const double s = score.score();
    // The mean of the squared game points less the squared mean: the variance per game.
    const double variance = (score.wins + 0.25 * score.draws) / n - s * s;
    // Games that all ended alike, such as five wins, have no variance; returning 0 avoids dividing
    // by it.
    if (variance <= 0.0) return 0.0;
    const double s0 = scoreOfElo(elo0);
    const double s1 = scoreOfElo(elo1);
    // The sign shows which hypothesis fits better: positive when s lies above the midpoint of s0
    // and s1.
    return (s1 - s0) * (2.0 * s - s0 - s1) / (2.0 * variance / n);
}

double Sprt::lowerBound() const {
    // With both rates at 0.05 this is log(0.05 / 0.95), about -2.94, and the upper bound is +2.94.
    return std::log(beta / (1.0 - alpha));
}

double Sprt::upperBound() const {
    return std::log((1.0 - beta) / alpha);
}

SprtDecision Sprt::decide(const MatchScore& score) const {
    const double llr = logLikelihoodRatio(score);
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

}  // namespace tarn
