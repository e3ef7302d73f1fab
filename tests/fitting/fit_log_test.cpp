/*
 * Checks that the texts written about a fit read back as the same data, and that damaged ones are
 * refused with an exact reason. One hand-made state of two passes is the source for the error log,
 * the weight paths and the checkpoint. Each reader takes a stream, fills an output argument and
 * returns nullopt or the reason for refusing.
 */
#include "fitting/fit_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fitting/fit_checkpoint.h"

namespace tarn::test {
namespace {

// Pass 0 carries the default weights and pass 1 the tuned ones, so a reader that mixes up passes
// is noticed. Both errors are listed with training before held out.
FitState twoPasses() {
    FitState state;
    state.k = 0.8;
    EvaluationParameters tuned;
    tuned.doubledPawn = -17;
    tuned.knightValue = 310;
    state.passes = {{0, {0.135, 0.136}, 0.75, 0.0, {}}, {1, {0.133, 0.1345}, 0.8, 2.5, tuned}};
    state.bestPass = 1;
    state.steps = 20;
    state.values[0] = -17.25;
    // Six fixed decimals would write this value and the next as zero, so they test that small
    // moments keep their digits.
    state.firstMoment[3] = -1.5e-7;
    state.secondMoment[40] = 3.25e-14;
    return state;
}

TEST(FitLog, ErrorsAndWeightPathsReadBackAsWritten) {
    const FitState state = twoPasses();
    std::istringstream errors(errorsText(state));
    std::vector<LoggedPass> passes;
    ASSERT_EQ(readFitErrors(errors, passes), std::nullopt);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[1].pass, 1);
    // Doubles are compared for equality, so the text must hold enough digits to give back the same
    // value.
    EXPECT_EQ(passes[1].training, 0.133);
    EXPECT_EQ(passes[1].heldOut, 0.1345);

    std::istringstream paths(weightPathsText(state));
    WeightPath path;
    ASSERT_EQ(readWeightPaths(paths, path), std::nullopt);
    ASSERT_EQ(path.size(), 2u);
    // The path is indexed by pass, then by weight. The piece values follow the first
    // PARAMETER_COUNT weights, with the knight's at offset 1 among them.
    EXPECT_EQ(path[0][0], -10);
    EXPECT_EQ(path[1][0], -17);
    EXPECT_EQ(path[1][PARAMETER_COUNT + 1], 310);
}

TEST(FitLog, LinesNotOfTheLogAreRefused) {
    // A line needs five finite fields, so nan, inf and a sixth number are refused. Pass numbers
    // must follow each other: after 0 comes 1, so 2 is reported. In the escaped row the backslash
    // itself becomes \x5c, which keeps it apart from the escapes around it.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"0 0.13 nan 1 0\n",
         "line 1 is not a line of '# pass training held-out K seconds': 0 0.13 nan 1 0"},
        {"0 0.13 0.1 inf 0\n",
         "line 1 is not a line of '# pass training held-out K seconds': 0 0.13 0.1 inf 0"},
        {"0 4 0.13 1.1 30 2.5\n",
         "line 1 is not a line of '# pass training held-out K seconds': 0 4 0.13 1.1 30 2.5"},
        {"0 0.13 0.1 1 0\n2 0.12 0.1 1 0\n", "line 2: pass 2 where pass 1 belongs"},
        // A binary file's bytes come back escaped.
        {"\x7f\x1b[2J\\\n",
         "line 1 is not a line of '# pass training held-out K seconds': \\x7f\\x1b[2J\\x5c"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<LoggedPass> passes;
        EXPECT_EQ(readFitErrors(in, passes), c.reason);
    }
}

TEST(FitLog, CheckpointReadsBackWholeAndRefusesAnythingLess) {
    FitCheckpoint written;
    written.options.maxPasses = 12;
    written.options.penalty = 0.001;
    written.options.pieceValues = true;
    written.filter.skipPlies = 6;
    written.choice = {0.2, 77};
    written.trainingPositions = 1000;
    written.heldOutPositions = 250;
    // This number is above the signed 64-bit range and a double cannot hold it exactly, so a
    // detour through either type would change it.
    written.fingerprint = 18446744073709551557ull;
    written.state = twoPasses();
    const std::string text = checkpointText(written);
    std::istringstream in(text);
    FitCheckpoint read;
    ASSERT_EQ(parseCheckpoint(in, read), std::nullopt);
    // Equal texts alone would not show a field that the writer leaves out, so the fields below are
    // compared directly as well.
    EXPECT_EQ(checkpointText(read), text);
    EXPECT_EQ(read.state.values, written.state.values);
    EXPECT_EQ(read.state.firstMoment, written.state.firstMoment);
    EXPECT_EQ(read.state.secondMoment, written.state.secondMoment);
    EXPECT_EQ(read.state.passes[1].weights, written.state.passes[1].weights);
    EXPECT_EQ(read.choice.share, 0.2);
    EXPECT_TRUE(read.options.pieceValues);

    const auto without = [&](const std::string& key) {
        // The line end before the key and the space after it restrict the match to a whole key at
        // the start of a line.
        const std::size_t at = text.find('\n' + key + ' ');
        return text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
    };
    // The checkpoint with one line in place of the line of that key.
    const auto with = [&](const std::string& key, const std::string& line) {
        const std::size_t at = text.find('\n' + key + ' ');
        // The tail begins at the old line's end, so the replacement is passed without one.
        return text.substr(0, at + 1) + line + text.substr(text.find('\n', at + 1));
    };
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not a fit checkpoint"},
        {"tarn fit checkpoint 2\n", "not a fit checkpoint"},
        {without("adam"), "the checkpoint is incomplete"},
        {without("pass 1"), "the checkpoint is incomplete"},  // best names a pass not there
        {text + "k 0.8\n", "line 12 is malformed: k 0.8"},    // a key given twice
        {text + "pass 2 0.1 0.1 1", "line 12 is malformed: pass 2 0.1 0.1 1"},
        {with("k", "k -1.1"), "the checkpoint holds a K that is not positive"},
        {with("adam", "adam -40"), "the checkpoint holds a negative count of Adam's steps"},
        {with("options", "options -12 3 20 0.5 0.001 1 0"),
         "the checkpoint holds a negative pass, step or ply count"},
    };
    for (const auto& c : cases) {
        std::istringstream bad(c.text);
        // The target starts as a full copy, so the text comparison shows that a refused checkpoint
        // changes nothing in it.
        FitCheckpoint kept = written;
        EXPECT_EQ(parseCheckpoint(bad, kept), c.reason);
        EXPECT_EQ(checkpointText(kept), text);
    }
}

}  // namespace
}  // namespace tarn::test
