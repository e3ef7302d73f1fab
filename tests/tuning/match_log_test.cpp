/*
 * Feeds small PGN texts and test logs to the match log readers and checks the scores they extract.
 * The White player of the first game becomes side a, and each later score is counted for that side
 * whichever colour it has. matchCourse turns those scores into running totals, compared here with
 * eloEstimate and Sprt applied to the same totals directly.
 */
#include "tuning/match_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarn::test {
namespace {

std::string game(const std::string& white, const std::string& black, const std::string& result) {
    return "[Event \"Tarn match\"]\n[White \"" + white + "\"]\n[Black \"" + black +
           "\"]\n[Result \"" + result + "\"]\n\n1. e4 e5 " + result + "\n\n";
}

TEST(MatchLog, GamesCountFromTheFirstWhitePlayersSide) {
    std::istringstream in(game("fit", "default", "1-0") + game("default", "fit", "1-0") +
                          game("fit", "default", "1/2-1/2") + game("default", "fit", "0-1") +
                          game("fit", "default", "*"));
    MatchLog log;
    ASSERT_EQ(readMatchLog(in, log), std::nullopt);
    EXPECT_EQ(log.a, "fit");
    EXPECT_EQ(log.b, "default");
    // A 1-0 won by default as White is 0.0 for fit, and its 0-1 is 1.0; the unfinished * counts as
    // half a point.
    EXPECT_EQ(log.scores, (std::vector<double>{1.0, 0.0, 0.5, 1.0, 0.5}));

    const Sprt sprt{0, 10};
    const std::vector<MatchPoint> course = matchCourse(log, sprt);
    ASSERT_EQ(course.size(), 5u);
    // Wins, draws, losses: the scores 1, 0, 0.5, 1, 0.5 give 2, 2, 1.
    const MatchScore total{2, 2, 1};
    EXPECT_EQ(course.back().games, 5);
    EXPECT_EQ(course.back().score.wins, 2);
    EXPECT_EQ(course.back().score.draws, 2);
    EXPECT_EQ(course.back().elo.elo, eloEstimate(total).elo);
    EXPECT_EQ(course.back().elo.lower, eloEstimate(total).lower);
    EXPECT_EQ(course.back().llr, sprt.logLikelihoodRatio(total));
    EXPECT_EQ(course.front().score.wins, 1);
}

TEST(MatchLog, AGameOfOtherPlayersOrNoGameIsRefused) {
    std::istringstream stranger(game("fit", "default", "1-0") + game("fit", "other", "1-0"));
    MatchLog log;
    EXPECT_EQ(readMatchLog(stranger, log), "game 2 is not between fit and default: fit - other");
    std::istringstream empty("");
    EXPECT_EQ(readMatchLog(empty, log), "no game");
}

TEST(MatchLog, TestTotalsAreReadFromTheEndOfItsLog) {
    const auto score = testSummaryOf(
        "[Event \"Tarnis Test\"]\n\n1. e2e4 \n\nEngine 1 wins: 3\n"
        "Engine 2 wins: 1\nDraws: 2\n");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->wins, 3);
    EXPECT_EQ(score->losses, 1);
    EXPECT_EQ(score->draws, 2);
    // The last text lacks only its final newline: a number cut there could have lost digits, so it
    // is refused.
    for (const char* cut : {"", "Engine 1 wins: 3\nEngine 2 wins: 1\n",
                            "Engine 1 wins: 3\nEngine 2 wins: 1\nDraws: 2"}) {
        EXPECT_FALSE(testSummaryOf(cut)) << cut;
    }
}

}  // namespace
}  // namespace tarn::test
