/*
 * Runs the built tool as a separate process and compares the output and exit status of its
 * tablebase command. Answers are checked only where the shipped tables can be used, while the
 * input errors need neither tables nor library. Tables opened in the test process would not reach
 * the child, so the folder is passed as an argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "tablebase_fixtures.h"

namespace tarn::tablebases {
namespace {

using test::CommandRun;

// The redirection joins standard error to the captured output, so error lines can be checked too.
// FENs contain blanks and must come quoted for the shell.
CommandRun runTool(const std::string& arguments) {
    return test::runCommand(std::string(TARN_BINARY_DIR) + "/tarn-tool tb " + arguments + " 2>&1");
}

const std::string TABLES = " --path " + test::SHIPPED_CP4;

class TablebaseToolReal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = test::shippedTablesMissing()) GTEST_SKIP() << *why;
    }
};

TEST_F(TablebaseToolReal, PrintsResultDistanceAndBestMove) {
    const CommandRun mate = runTool("'7k/8/6K1/8/8/8/8/R7 w - - 0 1'" + TABLES);
    EXPECT_EQ(mate.status, 0);
    EXPECT_EQ(mate.output, "wdl: win\ndtm: mate in 1 (1 ply)\nbest move: a1a8\n");

    // Plies become moves by halving and rounding up: 2 plies read as mated in 1, just as 1 ply
    // reads as mate in 1.
    EXPECT_EQ(runTool("'8/8/8/8/8/6k1/r7/7K w - - 0 1'" + TABLES).output,
              "wdl: loss\ndtm: mated in 1 (2 plies)\nbest move: h1g1\n");
    EXPECT_EQ(runTool("'8/8/8/8/8/8/1r6/K6k w - - 0 1' --moves --cache 1" + TABLES).output,
              "wdl: draw\ndtm: draw\nbest move: a1b2\na1b2: draw\n");
    EXPECT_EQ(runTool("'R6k/8/6K1/8/8/8/8/8 b - - 0 1'" + TABLES).output,
              "wdl: loss\ndtm: mated\nbest move: none\n");

    // Too many pieces is an answer, not an error: status 0 and an unknown result.
    const CommandRun start =
        runTool("'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'" + TABLES);
    EXPECT_EQ(start.status, 0);
    EXPECT_EQ(test::linesOf(start.output).front(),
              "wdl: unknown (32 pieces, the folder's sets have up to 3)");
}

// Refused in every build, with or without the library and the tables.
TEST(TablebaseToolInputReal, MalformedInputIsOneErrorLineAndStatusTwo) {
    const std::string mate = "'7k/8/6K1/8/8/8/8/R7 w - - 0 1'";
    for (const std::string& arguments : std::vector<std::string>{
             mate, "'7k/8/6K1/8/8/8/8/R7 w'" + TABLES, mate + " --path /no/such/folder",
             mate + " --path ''", mate + " --cache 0" + TABLES, mate + " --path",
             mate + TABLES + " extra"}) {
        const CommandRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.output.rfind("error:", 0), 0u) << arguments << ": " << run.output;
        // The first newline must be the last character, which allows exactly one line; the prefix
        // check before it rules out empty output.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments << run.output;
    }
}

}  // namespace
}  // namespace tarn::tablebases
