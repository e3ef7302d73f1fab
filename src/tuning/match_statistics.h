#pragma once

#include <string>

namespace tarn {

// Games of one side of a match, counted from that side.
struct MatchScore {
    int wins = 0;
    int draws = 0;
    int losses = 0;

    int games() const { return wins + draws + losses; }
    // Points per game: wins and half the draws over the games; 0.5 before any game.
    double score() const;
};

// The Elo difference that a score per game stands for, with its 95% interval
// from the spread of the game results (normal approximation). A score of 0 or
// 1 lies beyond any finite Elo: the bounds are then clamped to +-1200.
struct EloEstimate {
    double elo;
    double lower;
    double upper;
};
EloEstimate eloEstimate(const MatchScore& score);

// The logistic Elo of a score per game and the score of an Elo difference.
double eloOfScore(double score);
double scoreOfElo(double elo);

enum class SprtDecision { CONTINUE, ACCEPT_H0, ACCEPT_H1 };

// The sequential probability ratio test of H0: Elo = elo0 against H1: Elo =
// elo1, with error rates alpha and beta: the log-likelihood ratio of the results
// so far (normal approximation of the score per game), and the decision it
// gives against the bounds log(beta / (1 - alpha)) and log((1 - beta) / alpha).
struct Sprt {
    double elo0;
    double elo1;
    double alpha = 0.05;
    double beta = 0.05;

    double logLikelihoodRatio(const MatchScore& score) const;
    double lowerBound() const;
    double upperBound() const;
    SprtDecision decide(const MatchScore& score) const;
};

std::string decisionText(SprtDecision decision);

}  // namespace tarn
