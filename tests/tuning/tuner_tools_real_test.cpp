#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tuning/weights_file.h"
#include "tuning_fixture.h"

namespace tarn::test {
namespace {

// Standard output and standard error together.
CommandRun run(const std::string& command) {
    return runCommand(command + " 2>&1");
}

using TunerToolsReal = TuningTest;

// The three commands of the walk-through, small: games, a fit, a match, and the pictures.
TEST_F(TunerToolsReal, SelfPlayTuneMatchAndPlot) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    const std::string dir = directory.string();
    const CommandRun selfplay =
        run(tool + " selfplay 6 --depth 2 --jobs 2 --out " + dir + "/games.pgn");
    ASSERT_EQ(selfplay.status, 0) << selfplay.output;
    EXPECT_NE(selfplay.output.find("6 games, "), std::string::npos) << selfplay.output;
    // A PGN reader reads every game, results included, without a complaint.
    const CommandRun check = run("/usr/games/pgn-extract -s " + dir + "/games.pgn -o /dev/null");
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "");

    const CommandRun tune =
        run(tool + " tune " + dir + "/games.pgn --out " + dir + "/fit --passes 2");
    ASSERT_EQ(tune.status, 0) << tune.output;
    EXPECT_NE(tune.output.find("6 games, "), std::string::npos) << tune.output;
    EXPECT_NE(tune.output.find("error before "), std::string::npos) << tune.output;
    EvaluationParameters tuned;
    EXPECT_EQ(readWeightsFile(directory / "fit/weights.txt", tuned), std::nullopt);
    EvaluationParameters average;
    EXPECT_EQ(loadWeights((directory / "fit/members.txt").string(), average), std::nullopt);
    EXPECT_EQ(average, tuned);

    const CommandRun match =
        run(tool + " match " + dir + "/fit/weights.txt default --games 4 --depth 1" +
            " --jobs 2 --sprt 0 10 --out " + dir + "/match.pgn");
    ASSERT_EQ(match.status, 0) << match.output;
    EXPECT_NE(match.output.find("weights vs default: 4 games, "), std::string::npos)
        << match.output;
    EXPECT_NE(match.output.find("SPRT [0, 10]"), std::string::npos) << match.output;
    EXPECT_EQ(run("/usr/games/pgn-extract -s " + dir + "/match.pgn -o /dev/null").output, "");
    // Every game counted is in the file.
    std::size_t records = 0;
    const std::string games = read("match.pgn");
    for (auto at = games.find("[Event "); at != std::string::npos;
         at = games.find("[Event ", at + 1))
        ++records;
    EXPECT_EQ(records, 4u);

    const CommandRun plot =
        run(tool + " plot --errors " + dir + "/fit/errors.txt --out " + dir + "/e.svg");
    ASSERT_EQ(plot.status, 0) << plot.output;
    EXPECT_TRUE(read("e.svg").starts_with("<?xml"));
}

TEST_F(TunerToolsReal, WeightsChangeWhatEvalSearchAndBenchSee) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    EvaluationParameters weights;
    weights.passedPawnRank = 80;
    ASSERT_EQ(writeWeightsFile(path("w.txt"), weights), std::nullopt);
    const std::string pawn = "'4k3/8/8/8/4P3/8/8/4K3 w - - 0 1'";
    const std::string with = " --weights " + path("w.txt").string();
    // A lone e4 pawn advanced three ranks: 3 x 40 more with the doubled weight.
    const int before = std::stoi(run(tool + " eval " + pawn).output);
    EXPECT_EQ(std::stoi(run(tool + " eval " + pawn + with).output), before + 120);
    EXPECT_NE(run(tool + " search " + pawn + " --depth 3" + with).output,
              run(tool + " search " + pawn + " --depth 3").output);
    const CommandRun bad = run(tool + " bench --weights " + path("absent.txt").string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.output.starts_with("error: cannot read ")) << bad.output;
}

// The text without its Date tags, which say when it ran.
std::string withoutDates(const std::string& text) {
    std::string kept;
    for (const std::string& line : linesOf(text)) {
        if (!line.starts_with("[Date ")) kept += line + '\n';
    }
    return kept;
}

// A PGN file's records, each from its Event tag, sorted.
std::vector<std::string> sortedRecords(const std::string& text) {
    std::vector<std::string> records;
    for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
        const std::size_t next = text.find("[Event ", at + 1);
        records.push_back(text.substr(at, next - at));
        at = next;
    }
    std::sort(records.begin(), records.end());
    return records;
}

// Fixed depth or nodes and a seed: the same games on one worker or several.
TEST_F(TunerToolsReal, RealSeededRunsRepeatOnAnyNumberOfWorkers) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    const std::string dir = directory.string();
    for (const char* jobs : {"1", "3"}) {
        const CommandRun selfplay = run(tool + " selfplay 4 --depth 3 --seed 9 --jobs " + jobs +
                                        " --out " + dir + "/selfplay" + jobs + ".pgn");
        ASSERT_EQ(selfplay.status, 0) << selfplay.output;
        const CommandRun match = run(tool + " match modern:default classic:default --games 4" +
                                     " --nodes 2000 --seed 9 --jobs " + jobs + " --out " + dir +
                                     "/match" + jobs + ".pgn");
        ASSERT_EQ(match.status, 0) << match.output;
    }
    EXPECT_EQ(withoutDates(read("selfplay1.pgn")), withoutDates(read("selfplay3.pgn")));
    // Match records go to the file as their games end, in any order.
    const std::vector<std::string> games = sortedRecords(withoutDates(read("match1.pgn")));
    EXPECT_EQ(games.size(), 4u);
    EXPECT_EQ(games, sortedRecords(withoutDates(read("match3.pgn"))));
}

// Far more workers than the machine has cores are refused before any starts.
TEST_F(TunerToolsReal, RealWorkerCountsFarBeyondTheMachineAreRefused) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    for (const std::string& command :
         {"selfplay 4 --depth 1 --jobs 1024 --out " + path("x.pgn").string(),
          "match default default --games 2 --depth 1 --jobs 1024 --out " + path("m.pgn").string(),
          std::string("test 2 --depth 1 --jobs 4000")}) {
        const CommandRun refused = run("cd " + directory.string() + " && " + tool + " " + command);
        EXPECT_EQ(refused.status, 2) << command;
        EXPECT_NE(refused.output.find("is far beyond this machine's"), std::string::npos)
            << refused.output;
    }
    EXPECT_FALSE(exists("x.pgn"));
    EXPECT_FALSE(exists("Testing.pgn"));
}

// A write that fails ends the run with an error, and the file with its last whole record.
TEST_F(TunerToolsReal, RealFailedWritesEndTheRunAndLeaveWholeRecords) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    const CommandRun full =
        run(tool + " match default default --games 2 --depth 1 --jobs 2" + " --out /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("error: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << full.output;
    // At most 3 KiB may be written: the file fills after a few records.
    const CommandRun limited =
        run("bash -c \"trap '' XFSZ; ulimit -f 3; " + tool +
            " selfplay 20 --depth 1 --jobs 2 --out " + path("games.pgn").string() + "\"");
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.output.find("File too large"), std::string::npos) << limited.output;
    const std::string games = read("games.pgn");
    const std::vector<PgnRecord> records = pgnRecords(games);
    ASSERT_FALSE(records.empty());
    EXPECT_LT(records.size(), 20u);
    EXPECT_TRUE(games.ends_with(records.back().marker + "\n\n")) << games;
}

}  // namespace
}  // namespace tarn::test
