/*
 * Turns a match's PGN stream into one player's points per game, and replays those points into the
 * score, Elo estimate and log-likelihood ratio after each game. Reading fills a local log and
 * hands it over only once the whole stream fits, so a failure leaves the caller's log unchanged. A
 * separate parser takes the final totals from the text of a test log.
 */
#include "tuning/match_log.h"

#include <cstdio>

#include "tuning/pgn.h"
#include "tuning/training_positions.h"

namespace tarn {

std::optional<std::string> readMatchLog(std::istream& in, MatchLog& log) {
    PgnReader reader(in);
    MatchLog read;
    int number = 0;
    for (PgnGame game; reader.next(game);) {
        ++number;
        const std::string white = game.tag("White");
        const std::string black = game.tag("Black");
        if (number == 1) {
            read.a = white;
            read.b = black;
        }
        const bool aWhite = white == read.a && black == read.b;
        if (!aWhite && !(white == read.b && black == read.a)) {
            return "game " + std::to_string(number) + " is not between " + read.a + " and " +
                   read.b + ": " + white + " - " + black;
        }
        std::string result = game.tag("Result");
        // A negative score marks text that gives no result. The token after the moves is tried
        // next, before the game falls back to 0.5.
        if (whiteScoreOf(result) < 0) result = game.result;
        const double whiteScore = whiteScoreOf(result) < 0 ? 0.5 : whiteScoreOf(result);
        // With A as Black, a White score of 0 becomes 1.0 - 0 = 1 for A.
        read.scores.push_back(aWhite ? whiteScore : 1.0 - whiteScore);
    }
    if (read.scores.empty()) return "no game";
    log = read;
    return std::nullopt;
}

std::optional<MatchScore> testSummaryOf(const std::string& testingPgn) {
    const std::size_t at = testingPgn.rfind("Engine 1 wins: ");
    if (at == std::string::npos) return std::nullopt;
    MatchScore score;
    char end = 0;
    // The final %c must take a newline, so a log cut off inside the draw count is refused instead
    // of read as a smaller number.
    if (std::sscanf(testingPgn.c_str() + at, "Engine 1 wins: %d\nEngine 2 wins: %d\nDraws: %d%c",
                    &score.wins, &score.losses, &score.draws, &end) != 4 ||
        end != '\n' || score.wins < 0 || score.losses < 0 || score.draws < 0)
        return std::nullopt;
    return score;
}

std::vector<MatchPoint> matchCourse(const MatchLog& log, const Sprt& sprt) {
    std::vector<MatchPoint> course;
    MatchScore score;
    for (const double points : log.scores) {
        if (points == 1.0) {
            ++score.wins;
        } else if (points == 0.0) {
            ++score.losses;
        } else {
            ++score.draws;
        }
        course.push_back(
            {score.games(), score, eloEstimate(score), sprt.logLikelihoodRatio(score)});
    }
    return course;
}

}  // namespace tarn
