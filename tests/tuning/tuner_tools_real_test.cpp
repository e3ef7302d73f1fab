#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace tarn::test
