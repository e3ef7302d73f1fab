#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "games/game_outcome.h"

namespace tarn {

// Games of one side of a match, counted from that side.
struct MatchScore {
    int wins = 0;
    int draws = 0;
    int losses = 0;

    int games() const { return wins + draws + losses; }
};

// Pairs of games from one opening with colours reversed, counted by the points
// one side took in the pair: 0, 0.5, 1, 1.5 or 2 (the pentanomial model, which
// sees that the two games of a pair share their opening).
struct PairCounts {
    std::array<int, 5> byHalfPoints{};

    int pairs() const;
    // The mean of the pairs' scores per game (a pair of 1.5 points scores 0.75).
    double meanScore() const;
    // The variance of a pair's score per game about that mean.
    double variance() const;
};

// The Elo difference that the pairs stand for, with its 95% interval from their
// spread (normal approximation). A mean of 0 or 1 lies beyond any finite Elo:
// the values are then infinite, and so is a bound beyond a score of 0 or 1.
struct EloEstimate {
    double elo = 0.0;
    double lower = 0.0;
    double upper = 0.0;
};
EloEstimate eloEstimate(const PairCounts& counts);

// Normalised Elo: the pairs' mean score less one half over a game's standard
// deviation as the pairs give it (sqrt(2 v) for a pair's variance v per game), in
// Elo's units at an even score (800 / ln 10); its 95% interval is that value
// plus or minus 1.96 of those units over sqrt(2 N) for N pairs. It measures
// how surely one side is better, whatever the draw rate. Without spread it is
// infinite for an uneven score and 0 for an even one.
EloEstimate normalisedEloEstimate(const PairCounts& counts);

// The logistic Elo of a score per game (infinite at 0 and 1) and the score of an Elo.
double eloOfScore(double score);
double scoreOfElo(double elo);

// "Elo +12.3 [-4.0, +28.9]"; "+inf" or "-inf" beyond any finite value, "0.0"
// rather than "-0.0", and no interval while every pair scored the same.
std::string eloText(const PairCounts& counts);

enum class SprtDecision { CONTINUE, ACCEPT_H0, ACCEPT_H1 };

// The sequential probability ratio test of H0: Elo = elo0 against H1: Elo =
// elo1 with error rates alpha and beta, on pairs: the logistic-Elo approximation
// of the log-likelihood ratio, N (s1 - s0) (2 m - s0 - s1) / (2 v) with N pairs of
// mean score m and variance v per game and s0, s1 the scores of the two Elos, and
// the decision it gives against log(beta / (1 - alpha)) and log((1 - beta) / alpha).
// One pair more, spread evenly over the five results, is mixed into N, m and v:
// without it a run with no spread (every pair won) would never decide.
struct Sprt {
    double elo0;
    double elo1;
    double alpha = 0.05;
    double beta = 0.05;

    double logLikelihoodRatio(const PairCounts& counts) const;
    double lowerBound() const;
    double upperBound() const;
    SprtDecision decide(const PairCounts& counts) const;
};

std::string decisionText(SprtDecision decision);

// The games of a match played in pairs, games 2k and 2k + 1 from one opening, as
// they finish in any order. A pair counts once both its games are in; until then
// its first game waits. Outcomes are engine 1's; an unfinished game is a draw.
class PairedScore {
  public:
    // True when the game completed its pair.
    bool add(int game, GameOutcome outcome);

    const PairCounts& pairs() const { return pairs_; }
    // The games of the complete pairs.
    const MatchScore& games() const { return games_; }
    // Games in whose partner is not.
    int waitingGames() const { return static_cast<int>(waiting_.size()); }

  private:
    PairCounts pairs_;
    MatchScore games_;
    // Points in half points of a pair's first game in, by pair.
    std::map<int, int> waiting_;
};

// "+3 =4 -1, pairs 0/1/2/1/0, Elo ... [, LLR 0.42 (-2.94, 2.94)]".
std::string scoreText(const PairedScore& score, const std::optional<Sprt>& sprt);

// "score 62.5%, draws 50.0%, nElo +45.1 [-93.5, +183.7]": the points and the
// draws per game of the complete pairs, and the normalised Elo.
std::string ratiosText(const PairedScore& score);

}  // namespace tarn
