/*
 * Checks how a match log in PGN becomes numbered games, a score in pairs and an Elo course, and
 * how the totals at the end of a test log are read. The game helper builds the records, so a case
 * differs only in round, players and result. Outcomes are told from engine A's side, whichever
 * colour it had.
 */
#include "reports/match_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tarn::test {
namespace {

std::string game(int round, const std::string& white, const std::string& black,
                 const std::string& result) {
    // A round of 0 leaves the tag out, for logs that are numbered by file order.
    const std::string roundTag = round > 0 ? "[Round \"" + std::to_string(round) + "\"]\n" : "";
    return "[Event \"Tarn match\"]\n" + roundTag + "[White \"" + white + "\"]\n[Black \"" + black +
           "\"]\n[Result \"" + result + "\"]\n\n1. e4 e5 " + result + "\n\n";
}

// Records in the order their games ended; A is White in round 1, whatever comes first.
TEST(MatchLog, GamesAreNumberedByRoundAndCountedInPairsForTheFirstGamesWhite) {
    std::istringstream in(game(2, "default", "fit", "1-0") + game(1, "fit", "default", "1-0") +
                          game(4, "default", "fit", "0-1") + game(3, "fit", "default", "1/2-1/2") +
                          game(5, "fit", "default", "*"));
    MatchLog log;
    ASSERT_EQ(readMatchLog(in, log), std::nullopt);
    EXPECT_EQ(log.a, "fit");
    EXPECT_EQ(log.b, "default");
    ASSERT_EQ(log.games.size(), 5u);
    // The list keeps the file's order, while index is the round less one: the first record is
    // round 2, so its index is 1.
    EXPECT_EQ(log.games[0].index, 1);
    // White won, but White was default, which is engine B here.
    EXPECT_EQ(log.games[0].outcome, GameOutcome::ENGINE2_WON);
    EXPECT_EQ(log.games[2].outcome, GameOutcome::ENGINE1_WON);
    EXPECT_EQ(log.games[3].outcome, GameOutcome::DRAW);
    EXPECT_EQ(log.games[4].outcome, GameOutcome::UNFINISHED);

    const Sprt sprt{0, 10};
    const MatchCourse course = matchCourse(log, sprt);
    // Round 5's partner never came: two pairs.
    ASSERT_EQ(course.points.size(), 2u);
    // The pairs close in file order: rounds 2 and 1 make the first, rounds 4 and 3 the second.
    EXPECT_EQ(course.points[0].games, 2);
    EXPECT_EQ(course.points[1].games, 4);
    PairedScore expected;
    // The same four games by index, this time in round order; the score must not depend on the
    // order in which games ended.
    expected.add(0, GameOutcome::ENGINE1_WON);
    expected.add(1, GameOutcome::ENGINE2_WON);
    expected.add(2, GameOutcome::DRAW);
    expected.add(3, GameOutcome::ENGINE1_WON);
    EXPECT_EQ(scoreText(course.score, sprt), scoreText(expected, sprt));
    // Exact equality is right here, as the same pair counts go through the same calculation.
    EXPECT_EQ(course.points[1].llr, sprt.logLikelihoodRatio(expected.pairs()));
    EXPECT_EQ(course.points[1].elo.elo, eloEstimate(expected.pairs()).elo);

    // Without Round tags the file's order numbers the games.
    std::istringstream plain(game(0, "x", "y", "1-0") + game(0, "y", "x", "1-0"));
    // The log still holds the first match, so this also shows that reading replaces its contents.
    ASSERT_EQ(readMatchLog(plain, log), std::nullopt);
    EXPECT_EQ(log.a, "x");
    EXPECT_EQ(log.games[1].index, 1);
    EXPECT_EQ(log.games[1].outcome, GameOutcome::ENGINE2_WON);
}

TEST(MatchLog, AGameOfOtherPlayersARoundTwiceOrNoGameIsRefused) {
    // The last text is not PGN at all, yet it is refused for its missing tags and not as a log
    // without games.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {game(1, "fit", "default", "1-0") + game(2, "other", "fit", "1-0"),
         "game 2 is not between fit and default: other - fit"},
        {game(1, "fit", "default", "1-0") + game(1, "fit", "default", "1-0"),
         "round 1 is there twice"},
        {"", "no game"},
        {"\x8f\x03 qz\x01 \xff\n\x17 x 1/2-1/2 \x9c\x02 *", "game 1 has no White and Black tags"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        MatchLog log;
        EXPECT_EQ(readMatchLog(in, log), c.reason);
    }
}

TEST(MatchLog, TestTotalsAreReadFromTheEndOfItsLogWithTheirElo) {
    const auto score = testSummaryOf(
        "[Event \"Tarnis Test\"]\n\n1. e2e4 \n\nEngine 1 wins: 13\n"
        "Engine 2 wins: 3\nDraws: 4\n");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->wins, 13);
    EXPECT_EQ(score->losses, 3);
    EXPECT_EQ(score->draws, 4);
    // Totals without a Draws line are refused, and so is a last line without its newline, since
    // its number may have been cut: "Draws: 2" could be the start of 20.
    for (const char* cut : {"", "Engine 1 wins: 3\nEngine 2 wins: 1\n",
                            "Engine 1 wins: 3\nEngine 2 wins: 1\nDraws: 2"}) {
        EXPECT_FALSE(testSummaryOf(cut)) << cut;
    }
    // 13 wins, 4 draws, 3 losses: a score of 0.75 and its spread over 20 games.
    const EloEstimate elo = eloOfGames(*score);
    // 400 * log10(0.75 / 0.25) = 190.8. The variance per game is 14/20 - 0.75^2 = 0.1375, so the
    // margin is 1.96 * sqrt(0.1375 / 20) = 0.1625, and the scores 0.5875 and 0.9125 give the two
    // bounds.
    EXPECT_NEAR(elo.elo, 190.8, 0.05);
    EXPECT_NEAR(elo.lower, 61.4, 0.05);
    EXPECT_NEAR(elo.upper, 407.3, 0.05);
    // A perfect score has no finite Elo, while no games at all give 0 and not the nan of 0 / 0.
    EXPECT_TRUE(std::isinf(eloOfGames({2, 0, 0}).elo));
    EXPECT_EQ(eloOfGames({}).elo, 0.0);
}

}  // namespace
}  // namespace tarn::test
