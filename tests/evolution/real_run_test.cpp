/*
 * Runs the evolution in a child process, kills it while a game is under way and starts it again in
 * the same directory, to check that the population file carries the run across. The tests follow a
 * child only through its console text, waiting for a game's start line and a dot after it. Each
 * run has its own console file, but the other files are shared, so the first process is killed
 * before the second starts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "evolution/engine_pair.h"
#include "support/evolution_process.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

// Has the console shown the start of this game and at least one dot after it?
std::function<bool(const std::string&)> gameUnderWay(int game) {
    return [game](const std::string& text) {
        const std::size_t at = text.find(" game " + std::to_string(game) + " started: ");
        // The search for the dot starts at the line's end, because the "vs." of the pairing would
        // match at once. Until that newline is there the inner find gives npos, and a search from
        // npos finds nothing.
        return at != std::string::npos && text.find('.', text.find('\n', at)) != std::string::npos;
    };
}

// The "Member a vs. Member b" of a game's console line.
std::string pairingOf(const std::string& text, int game) {
    const std::string marker = " game " + std::to_string(game) + " started: ";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

using RealRunTest = TuningTest;

TEST_F(RealRunTest, RealKilledEvolutionResumesWithTheInterruptedMatch) {
    std::string checkpoint;
    {
        EvolutionProcess run = EvolutionProcess::forked(directory, directory / "console1.txt");
        // Game 3 opens the match of position 1, whose checkpoint is on disk by then.
        ASSERT_TRUE(run.waitFor(gameUnderWay(3)));
        checkpoint = read(MEMBERS_FILE);
        // The first line is the position to resume at, counted from 0, so "1" belongs to Member 2.
        ASSERT_EQ(linesOf(checkpoint).front(), "1");
        // Killed during the second game of that match.
        ASSERT_TRUE(run.waitFor(gameUnderWay(4)));
        run.kill();
        EXPECT_EQ(pairingOf(run.consoleText(), 3).rfind("Member 2 vs. Member ", 0), 0u);
    }
    // A kill between the two games of a match leaves the file as it was when the match began.
    EXPECT_EQ(read(MEMBERS_FILE), checkpoint);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 1);
    const std::string log = read(EVOLUTION_FILE);

    // A new process numbers its games from 1 again, so the interrupted match is now games 1 and 2.
    EvolutionProcess resumed = EvolutionProcess::forked(directory, directory / "console2.txt");
    ASSERT_TRUE(resumed.waitFor(gameUnderWay(2)));
    resumed.kill();
    const std::string text = resumed.consoleText();
    const std::string first = pairingOf(text, 1);
    ASSERT_EQ(first.rfind("Member 2 vs. Member ", 0), 0u) << text;
    // The prefix is 20 characters long, so "Member 2 vs. Member 17" gives 17.
    const int opponent = std::stoi(first.substr(20));
    EXPECT_GE(opponent, 3);
    EXPECT_LE(opponent, 50);
    EXPECT_EQ(pairingOf(text, 2), "Member " + std::to_string(opponent) + " vs. Member 2");
    // The old log must be a prefix of the new one: the resumed run appends and never rewrites.
    EXPECT_EQ(read(EVOLUTION_FILE).rfind(log, 0), 0u);
}

TEST_F(RealRunTest, RealProgramCheckpointsBeforeItsFirstMatch) {
    std::string checkpoint;
    {
        EvolutionProcess run = EvolutionProcess::program(directory, directory / "console1.txt");
        ASSERT_TRUE(run.waitFor(gameUnderWay(1))) << run.consoleText();
        run.kill();
        EXPECT_EQ(pairingOf(run.consoleText(), 1).rfind("Member 1 vs. Member ", 0), 0u);
    }
    checkpoint = read(MEMBERS_FILE);
    EXPECT_EQ(linesOf(checkpoint).size(), 1802u);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
    EXPECT_EQ(linesOf(read(STATISTICS_FILE)).size(), 39u);

    EvolutionProcess resumed = EvolutionProcess::program(directory, directory / "console2.txt");
    ASSERT_TRUE(resumed.waitFor(gameUnderWay(1))) << resumed.consoleText();
    resumed.kill();
    EXPECT_EQ(pairingOf(resumed.consoleText(), 1).rfind("Member 1 vs. Member ", 0), 0u);
    // The resumed run found the population and made no new one.
    EXPECT_EQ(read(MEMBERS_FILE), checkpoint);
    EXPECT_EQ(linesOf(read(STATISTICS_FILE)).size(), 39u);
}

}  // namespace
}  // namespace tarn::test
