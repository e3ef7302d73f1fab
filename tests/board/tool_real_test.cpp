/*
 * Runs the built tarn-tool binary through a shell and compares its exit status and printed text
 * with fixed expectations. The tests go through runTool, which hands back a CommandRun with status
 * and output, so argument parsing and output format are tested together with the results. Status 0
 * stands for success or requested help, status 2 for bad input. Tests that need files put them in
 * the test temp directory and remove them at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using tarn::test::CommandRun;

// Runs tarn-tool with the given argument text (already quoted for the shell).
CommandRun runTool(const std::string& arguments) {
    // Merging standard error into standard output lets the tests find error lines in the same
    // output string as normal results.
    return tarn::test::runCommand(std::string(TARN_BINARY_DIR) + "/tarn-tool " + arguments +
                                  " 2>&1");
}

// The inner single quotes keep the FEN, which contains spaces, one shell argument.
const std::string START = "'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'";

TEST(BoardToolReal, PerftAndDivide) {
    EXPECT_EQ(runTool("perft " + START + " 3").output, "8902\n");
    const CommandRun divide = runTool("divide " + START + " 2");
    EXPECT_EQ(divide.status, 0);
    std::string expected;
    for (const char* move :
         {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
          "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}) {
        expected += std::string(move) + ": 20\n";
    }
    // Each of the 20 first moves has 20 replies at depth 2, so the closing total is 20 * 20 = 400.
    EXPECT_EQ(divide.output, expected + "400\n");
}

TEST(BoardToolReal, MoveListsWithTheirFields) {
    const CommandRun moves = runTool("moves '1n5k/P7/8/8/8/8/8/K7 w - - 0 1'");
    EXPECT_EQ(moves.status, 0);
    // The columns follow the field order of the MoveFields test, from piece to orderMark. In
    // "a7b8Q 0 1 1 1 1 4 0 1 1" a pawn (0) takes a knight (1) of black (1), is a capture and a
    // promotion to queen (4), does not castle, gives check and carries mark 1. The a8 promotions
    // give no check because the knight on b8 blocks the rank.
    EXPECT_EQ(moves.output,
              "a1b1 5 0 2 0 0 0 0 0 0\n"
              "a1b2 5 0 2 0 0 0 0 0 0\n"
              "a1a2 5 0 2 0 0 0 0 0 0\n"
              "a7a8Q 0 0 2 0 1 4 0 0 0\n"
              "a7a8R 0 0 2 0 1 3 0 0 0\n"
              "a7a8B 0 0 2 0 1 2 0 0 0\n"
              "a7a8N 0 0 2 0 1 1 0 0 0\n"
              "a7b8Q 0 1 1 1 1 4 0 1 1\n"
              "a7b8R 0 1 1 1 1 3 0 1 1\n"
              "a7b8B 0 1 1 1 1 2 0 0 1\n"
              "a7b8N 0 1 1 1 1 1 0 0 1\n");
    const CommandRun captures = runTool("captures '1n5k/P7/8/8/8/8/8/K7 w - - 0 1'");
    EXPECT_EQ(captures.output.substr(0, 23), "a7b8Q 0 1 1 1 1 4 0 1 1");
}

TEST(BoardToolReal, MalformedInputIsOneErrorLineAndStatusTwo) {
    // In order: a FEN with seven ranks, a depth that is no number, a negative depth, a missing
    // depth, a text that is no FEN, and an empty one.
    for (const std::string& arguments : std::vector<std::string>{
             "perft 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1' 3", "perft " + START + " x",
             "perft " + START + " -1", "divide " + START, "moves 'hello'", "captures ''"}) {
        const CommandRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.output.rfind("error:", 0), 0u) << arguments << ": " << run.output;
        // The first newline must be the last character, so the message is exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments;
    }
}

}  // namespace

namespace {

// Help is asked for, not an error: every command's usage on standard output, status 0.
TEST(BoardToolReal, HelpForTheToolAndEachCommandExitsZero) {
    const CommandRun all = runTool("--help");
    EXPECT_EQ(all.status, 0);
    std::vector<std::string> names;
    for (const std::string& line : tarn::test::linesOf(all.output)) {
        // The prefix is 12 characters long, so the name starts at index 12 and runs to the next
        // space.
        if (line.starts_with("  tarn-tool "))
            names.push_back(line.substr(12, line.find(' ', 12) - 12));
    }
    EXPECT_GE(names.size(), 15u) << all.output;
    for (const std::string& name : names) {
        const CommandRun one = runTool(name + " --help");
        EXPECT_EQ(one.status, 0) << name;
        // The space after the name stops a longer command name from matching.
        EXPECT_EQ(one.output.rfind("usage: tarn-tool " + name + ' ', 0), 0u) << one.output;
    }
    EXPECT_EQ(runTool("").status, 2);
    EXPECT_EQ(runTool("nonsense").status, 2);
}

}  // namespace

namespace {

TEST(BoardToolReal, SuiteJudgesEachPositionByItsBestOrAvoidedMoves) {
    const std::string file = ::testing::TempDir() + "/suite-" + std::to_string(::getpid()) + ".epd";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(file) << "# a mate in one, a move to avoid, and a line without either\n"
                           "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"back rank\";\n"
                           "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - am Rd8#;\n"
                           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"start\";\n";
    const CommandRun run = runTool("suite " + file + " --nodes 3000");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = tarn::test::linesOf(run.output);
    ASSERT_EQ(lines.size(), 4u) << run.output;
    // Two positions, not three: the line with only an id has no move to judge by.
    EXPECT_EQ(
        lines[0].rfind("suite: " + file + ", 2 positions; modern search, built-in weights; ", 0),
        0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("1 \"back rank\": solved, Rd8# (bm Rd8#) found at depth ", 0), 0u)
        << lines[1];
    // The same mate is found here, but am lists it as a move to avoid, so it counts as unsolved.
    // Without an id, the number alone labels the line.
    EXPECT_EQ(lines[2], "2: not solved, Rd8# (am Rd8#)");
    EXPECT_EQ(lines[3], "solved 1 of 2");

    std::ofstream(file) << "6k1/5ppp/8/8 w - - bm Rd8#;\n";
    const CommandRun bad = runTool("suite " + file);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.output.rfind("error: " + file + ":1: ", 0), 0u) << bad.output;
    std::remove(file.c_str());
}

}  // namespace

namespace {

TEST(BoardToolReal, MatchTakesFractionalSprtBoundsAndRefusesReversedOnes) {
    const std::string out = ::testing::TempDir() + "/sprt-" + std::to_string(::getpid()) + ".pgn";
    // The lower bound starts with a dash, as options do, yet must be read as a number.
    const CommandRun run = runTool(
        "match default default --games 2 --depth 1 --jobs 1 --sprt -1.75 "
        "0.25 --out " +
        out);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("SPRT [-1.75, 0.25] (alpha = beta = 0.05) on pairs"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(", LLR "), std::string::npos) << run.output;
    const CommandRun reversed = runTool("match default default --sprt 2.5 0 --out " + out);
    EXPECT_EQ(reversed.status, 2);
    EXPECT_EQ(reversed.output,
              "error: bad --sprt bounds '2.5 0' (ELO0 < ELO1, each from -1000 to "
              "1000, e.g. 0 2.5 or -1.75 0.25)\n");
    std::remove(out.c_str());
}

}  // namespace
