// tarn-tool spsa as built, at tiny node budgets: the same paths on one worker and
// on three, and a run stopped (killed, or ended early) and resumed ends as the
// unbroken one.
#include <gtest/gtest.h>

#include <string>

#include "search/search_constants.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using SpsaTool = TuningTest;

const std::string TOOL = std::string(TARN_BINARY_DIR) + "/tarn-tool";
// A pair is two games, so --games 8 makes 4 iterations, 4 makes 2 and 40 makes 20. The fixed seed
// is what lets whole result files be compared between runs.
const std::string LIMITS = " --pairs 1 --nodes 300 --seed 9";

CommandRun spsa(const std::string& arguments) {
    return runCommand(TOOL + " spsa " + arguments + " 2>&1");
}

TEST_F(SpsaTool, OneAndThreeWorkersGiveTheSamePathsAndTheTunedFileReadsBack) {
    const std::string one = path("one").string();
    const std::string three = path("three").string();
    const CommandRun first = spsa("--dir " + one + " --games 8 --jobs 1" + LIMITS);
    ASSERT_EQ(first.status, 0) << first.output;
    const CommandRun second = spsa("--dir " + three + " --games 8 --jobs 3" + LIMITS);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(first.output.find("games/s"), std::string::npos) << first.output;
    // read returns an empty text for a file it cannot open, so equality alone would also hold for
    // two absent files; the line count below rules that out for the paths.
    EXPECT_EQ(read("one/paths.txt"), read("three/paths.txt"));
    EXPECT_EQ(read("one/tuned.txt"), read("three/tuned.txt"));

    // A header and a line for the start and each of the 4 iterations.
    EXPECT_EQ(occurrences(read("one/paths.txt"), "\n"), 6u);
    SearchConstants tuned;
    EXPECT_EQ(readSearchConstants(read("one/tuned.txt"), tuned), std::nullopt);
    const CommandRun played = runCommand(TOOL + " match modern:constants=" + one +
                                         "/tuned.txt modern:default --games 2 --nodes 300 --jobs 1"
                                         " --out " +
                                         path("check.pgn").string() + " 2>&1");
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("modern constants tuned"), std::string::npos) << played.output;
}

TEST_F(SpsaTool, AStoppedRunResumedEndsAsTheUnbrokenOne) {
    const std::string whole = path("whole").string();
    ASSERT_EQ(spsa("--dir " + whole + " --games 40 --jobs 2" + LIMITS).status, 0);

    // Ended early, then resumed to more games.
    const std::string extended = path("extended").string();
    ASSERT_EQ(spsa("--dir " + extended + " --games 4 --jobs 2" + LIMITS).status, 0);
    // Pairs, nodes and seed are not repeated, so they have to come from what the first run left in
    // its directory. Its 4 games at 2 an iteration put the restart at iteration 2.
    const CommandRun resumed = spsa("--resume " + extended + " --games 40 --jobs 1");
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("resumed at iteration 2"), std::string::npos) << resumed.output;
    EXPECT_EQ(read("extended/paths.txt"), read("whole/paths.txt"));
    EXPECT_EQ(read("extended/tuned.txt"), read("whole/tuned.txt"));

    // Killed once its first iteration is written, then resumed with its own arguments.
    const std::string killed = path("killed").string();
    // The shell polls the checkpoint of the run in the background: grep -s keeps quiet while the
    // file is absent, and [1-9] passes over iteration 0, so the kill waits for progress worth
    // resuming. wait comes last, which makes the run's status that of the whole command.
    const CommandRun kill =
        runCommand("(" + TOOL + " spsa --dir " + killed + " --games 40 --jobs 2" + LIMITS +
                   " >/dev/null 2>&1 & pid=$!; until grep -qs '^iteration [1-9]' " + killed +
                   "/checkpoint.txt; do sleep 0.02; done; kill -9 $pid; wait $pid) 2>&1");
    // 137 is 128 + 9, the shell's status for a child ended by SIGKILL; a run that had finished by
    // itself would give its own exit status.
    EXPECT_EQ(kill.status, 137) << kill.output;
    ASSERT_EQ(spsa("--resume " + killed).status, 0);
    EXPECT_EQ(read("killed/tuned.txt"), read("whole/tuned.txt"));
    EXPECT_EQ(read("killed/paths.txt"), read("whole/paths.txt"));
}

TEST_F(SpsaTool, BadRunsAreRefused) {
    // Three pairs need 6 games, so the second case, with 4, cannot fill an iteration. The last
    // message has to name the directory that was never made.
    const struct {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {"--games 10", "expected --dir DIR"},
        {"--dir " + path("x").string() + " --games 4 --pairs 3 --nodes 300",
         "less than one iteration"},
        {"--resume " + path("absent").string(), "absent"},
    };
    for (const auto& refused : cases) {
        const CommandRun run = spsa(refused.arguments);
        EXPECT_EQ(run.status, 2) << refused.arguments;
        EXPECT_NE(run.output.find(refused.reason), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace tarn::test
