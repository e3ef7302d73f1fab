#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "tuning/match_statistics.h"

namespace tarn {

// The games of a match's PGN file as A saw them: A is White in the first game
// and plays in every game; a game without a result counts as a draw, as the
// match counts it.
struct MatchLog {
    std::string a;
    std::string b;
    std::vector<double> scores;  // A's points per game, in file order
};

// The reason when a game lacks one of A's players or the file holds no game.
std::optional<std::string> readMatchLog(std::istream& in, MatchLog& log);

// The totals that "test" writes at the end of its log ("Engine 1 wins: N",
// "Engine 2 wins: M", "Draws: D"), counted for Engine 1; nothing when the text
// does not end with them.
std::optional<MatchScore> testSummaryOf(const std::string& testingPgn);

// The match after each game: A's score so far, its Elo with the interval and
// the SPRT's log-likelihood ratio.
struct MatchPoint {
    int games;
    MatchScore score;
    EloEstimate elo;
    double llr;
};
std::vector<MatchPoint> matchCourse(const MatchLog& log, const Sprt& sprt);

}  // namespace tarn
