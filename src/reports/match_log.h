#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "reports/match_statistics.h"

namespace tarn {

// The games of a match's PGN file as A saw them. Game i is the record whose
// Round tag is i + 1 (its place in the file without one); games 2k and 2k + 1
// are a pair from one opening, A White in the first, as match plays them. A
// game without a result counts as a draw, as the match counts it.
struct MatchLog {
    struct Game {
        int index;
        GameOutcome outcome;  // engine 1 is A
    };
    std::string a;
    std::string b;
    std::vector<Game> games;  // in file order: the order the games ended
    // The limits of the moves, as the first game's tags give them ("clock 10+0.1,
    // depth 60"); empty when its record has none (a match from before the tags).
    std::string conditions = {};
};

// The reason when a game lacks one of A's players, a round comes twice or
// the file holds no game.
std::optional<std::string> readMatchLog(std::istream& in, MatchLog& log);

// The match after each pair was complete: its games, the pairs and the Elo with
// its interval from them, and the SPRT's log-likelihood ratio.
struct MatchPoint {
    int games;
    EloEstimate elo;
    double llr;
};
struct MatchCourse {
    std::vector<MatchPoint> points;
    PairedScore score;  // at the end
};
MatchCourse matchCourse(const MatchLog& log, const Sprt& sprt);

// The totals that "test" writes at the end of its log ("Engine 1 wins: N",
// "Engine 2 wins: M", "Draws: D"), counted for Engine 1; nothing when the text
// does not end with them.
std::optional<MatchScore> testSummaryOf(const std::string& testingPgn);

// The Elo of games scored one by one, as test's totals are, with its 95%
// interval from the spread of the game results; infinite where a score of 0
// or 1 lies.
EloEstimate eloOfGames(const MatchScore& score);

}  // namespace tarn
