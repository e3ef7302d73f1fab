/*
 * Runs the test tool's games, in which engine 1 plays with the average of the population file and
 * engine 2 with the default weights. The outcome of a game shows up in three places: the console,
 * the record in the log and the summary that ends the log. The tests compare these with one
 * another, since they do not fix who wins. Other tests cover the averaging, the log as the PGN
 * reader sees it, and a log that cannot be opened.
 */
#include <gtest/gtest.h>

#include "eval/evaluation.h"
#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "games/pgn_games.h"

namespace tarn::test {
namespace {

using TestToolTest = ToolTest;

const EvaluationParameters& parametersOf(const Engine& engine) {
    return engine.weights();
}

TEST_F(TestToolTest, NoGamesWriteOnlyTheSummary) {
    for (const int n : {0, -3}) {
        // The old text is put back for each count, so the exact comparison shows that the log is
        // replaced and not appended to. A negative count plays no games, just like 0.
        write(TESTING_FILE, "an earlier log\n");
        EnginePair(options()).testGames(n);
        EXPECT_EQ(read(TESTING_FILE), "\n\nEngine 1 wins: 0\nEngine 2 wins: 0\nDraws: 0\n");
        EXPECT_EQ(console.str(), "");
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(TestToolTest, EngineOnePlaysThePopulationAverage) {
    EvaluationParameters member;
    // Every third weight is 13 and the others are -7, so a weight read into the wrong place is
    // likely to show. With all members equal the average must be the member itself.
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) member.setParameter(p, p % 3 ? -7 : 13);
    Population equal;
    equal.fill(member);
    // Weight 2 averages 2.5, weight 0 averages -2.5: halves go down.
    Population halves;
    // Of the 50 members 25 have each value, so weight 2 averages (25 * 3 + 25 * 2) / 50 = 2.5.
    for (int m = 0; m < POPULATION_SIZE; ++m) {
        halves[m].setParameter(2, m % 2 ? 2 : 3);
        halves[m].setParameter(0, m % 2 ? -2 : -3);
    }
    EvaluationParameters halvesAverage;
    halvesAverage.setParameter(2, 2);
    // Rounding is towards minus infinity: -2.5 becomes -3, where an integer division would give
    // -2.
    halvesAverage.setParameter(0, -3);

    struct Case {
        const Population* file;
        EvaluationParameters average;
    };
    for (const Case& c : {Case{&equal, member}, Case{&halves, halvesAverage},
                          Case{nullptr, EvaluationParameters{}}}) {
        // Removes the file of the case before, so that the last case really runs without one and
        // must get the default weights.
        std::filesystem::remove(path(MEMBERS_FILE));
        if (c.file) writeMembers(path(MEMBERS_FILE), *c.file, 0, warnings);
        EnginePair tool(options());
        tool.createTestEngines();
        EXPECT_EQ(parametersOf(*tool.engine1), c.average);
        EXPECT_EQ(parametersOf(*tool.engine2), EvaluationParameters{});
    }
}

TEST_F(TestToolTest, TwoGamesAlternateColoursAndAreSummed) {
    EnginePair(options()).testGames(2);
    const std::string pgn = read(TESTING_FILE);
    const std::string header1 =
        "[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n[Round \"1\"]\n"
        "[White \"Engine 1\"]\n[Black \"Engine 2\"]\n[Result \"";
    const std::string header2 =
        "\n\n[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n[Round \"2\"]\n"
        "[White \"Engine 2\"]\n[Black \"Engine 1\"]\n[Result \"";
    EXPECT_EQ(pgn.rfind(header1, 0), 0u);
    EXPECT_NE(pgn.find(header2), std::string::npos);
    EXPECT_NE(pgn.find("\"]\n[Time \"13:45:09\"]\n\n1. "), std::string::npos);

    // The console's outcome lines agree with the summary.
    const std::string text = console.str();
    EXPECT_EQ(text.rfind("\ngame 1 started .", 0), 0u);
    EXPECT_NE(text.find("\ngame 2 started ."), std::string::npos);
    auto count = [&](const std::string& line) {
        int found = 0;
        // The search goes on one character after the last match, so the newline that ends one line
        // can also begin the next.
        for (std::size_t at = text.find(line); at != std::string::npos;
             at = text.find(line, at + 1))
            ++found;
        return found;
    };
    const int wins1 = count("\nEngine 1 wins\n"), wins2 = count("\nEngine 2 wins\n");
    // Fewer than two lines are allowed, as an unfinished game need not print any of the three. The
    // summary below still has to count it under "Draws", which is 2 less the wins.
    EXPECT_LE(wins1 + wins2 + count("\nDraw\n"), 2);
    // Each record's Result tag and marker tell its outcome from white's side.
    const std::vector<PgnRecord> records = pgnRecords(pgn);
    ASSERT_EQ(records.size(), 2u);
    for (const PgnRecord& record : records) {
        EXPECT_EQ(record.marker, record.resultTag);
        EXPECT_FALSE(record.moves.empty());
    }
    // Engine 1 has White in the first game and Black in the second. Two records marked "1-0"
    // therefore mean one win for each engine.
    EXPECT_EQ((records[0].marker == "1-0") + (records[1].marker == "0-1"), wins1);
    EXPECT_EQ((records[0].marker == "0-1") + (records[1].marker == "1-0"), wins2);
    const std::string summary = "\n\nEngine 1 wins: " + std::to_string(wins1) +
                                "\nEngine 2 wins: " + std::to_string(wins2) +
                                "\nDraws: " + std::to_string(2 - wins1 - wins2) + "\n";
    // Without this check a log shorter than the summary would make the subtraction wrap around and
    // substr throw.
    ASSERT_GE(pgn.size(), summary.size());
    EXPECT_EQ(pgn.substr(pgn.size() - summary.size()), summary);
}

TEST_F(TestToolTest, TheTestToolsOwnLogReadsGameByGame) {
    EnginePair(options()).testGames(2);
    const std::vector<PgnGame> games = readPgnGames(read(TESTING_FILE));
    // The two games, then the summary lines, which read as a game without tags.
    ASSERT_EQ(games.size(), 3u);
    for (int g = 0; g < 2; ++g) {
        const PgnGame& game = games[static_cast<std::size_t>(g)];
        EXPECT_EQ(game.tag("Event"), "Tarnis Test");
        EXPECT_EQ(game.tag("Round"), std::to_string(g + 1));
        EXPECT_EQ(game.result, game.tag("Result"));
        // This also guards the access to the first move below.
        ASSERT_GT(game.moves.size(), 10u);
        EXPECT_EQ(game.moves[0].size(), 4u);  // coordinate notation
        // The legal prefix is as long as the game, so every move in the log can be played.
        EXPECT_EQ(legalPrefix(game), game.moves.size());
    }
    EXPECT_TRUE(games[2].tags.empty());
    // The summary starts with "Engine 1 wins", whose first word is taken for a move, though no
    // legal one.
    EXPECT_EQ(games[2].moves.front(), "Engine");
    EXPECT_EQ(legalPrefix(games[2]), 0u);
}

TEST_F(TestToolTest, UnopenableLogWarnsAndTheGamesStillRun) {
    ToolOptions unwritable = options();
    // This directory is never created, so the log has nowhere to go.
    unwritable.directory = directory / "missing";
    EnginePair(unwritable).testGames(1);
    EXPECT_EQ(console.str().rfind("\ngame 1 started .", 0), 0u);
    const std::vector<std::string> lines = linesOf(warnings.str());
    // Exactly one line: the population file is absent too, but that brings no warning.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(TESTING_FILE), std::string::npos);
}

}  // namespace
}  // namespace tarn::test
