#include "spsa/spsa_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

bool insideRanges(const SearchConstants& constants) {
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row)
        if (constants.values[row] < SEARCH_CONSTANTS[row].min ||
            constants.values[row] > SEARCH_CONSTANTS[row].max)
            return false;
    return true;
}

// The signs come from the seed and the iteration alone, so any number of workers
// plays the same games; another iteration or seed draws others.
TEST(SpsaRun, PerturbationsDependOnTheSeedAndTheIterationAlone) {
    const SpsaGains gains;
    SpsaState state = startingSpsaState();
    const SpsaPerturbation first = spsaPerturbation(gains, state, 7);
    EXPECT_EQ(spsaPerturbation(gains, state, 7).signs, first.signs);
    EXPECT_NE(spsaPerturbation(gains, state, 8).signs, first.signs);
    state.iteration = 1;
    EXPECT_NE(spsaPerturbation(gains, state, 7).signs, first.signs);
    // At c = 1.5 steps every constant differs between the two sides.
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row)
        EXPECT_NE(first.plus.values[row], first.minus.values[row]) << SEARCH_CONSTANTS[row].name;
}

// Far too large gains and a theta at the edges: the sides played and theta stay
// inside every range.
TEST(SpsaRun, ValuesStayInsideTheRanges) {
    SpsaGains gains;
    gains.a = 500;
    gains.c = 40;
    SpsaState state = startingSpsaState();
    for (std::size_t row = 0; row < state.theta.size(); ++row)
        state.theta[row] = row % 2 == 0 ? SEARCH_CONSTANTS[row].min : SEARCH_CONSTANTS[row].max;
    for (int iteration = 0; iteration < 6; ++iteration) {
        const SpsaPerturbation perturbation = spsaPerturbation(gains, state, 3);
        EXPECT_TRUE(insideRanges(perturbation.plus));
        EXPECT_TRUE(insideRanges(perturbation.minus));
        applySpsaResult(gains, perturbation, iteration % 2 == 0 ? 6 : -6, 6, state);
        EXPECT_TRUE(insideRanges(roundedConstants(state.theta)));
        for (std::size_t row = 0; row < state.theta.size(); ++row) {
            EXPECT_GE(state.theta[row], SEARCH_CONSTANTS[row].min);
            EXPECT_LE(state.theta[row], SEARCH_CONSTANTS[row].max);
        }
    }
    EXPECT_EQ(state.iteration, 6);
    EXPECT_EQ(state.games, 36);
    EXPECT_EQ(state.path.size(), 7u);
}

// A win for the plus side moves each constant toward its plus value, by a_k over
// twice c_k steps a point; a draw moves nothing.
TEST(SpsaRun, TheUpdateFollowsThePlusSideWhenItScores) {
    const SpsaGains gains;
    SpsaState state = startingSpsaState();
    const SpsaPerturbation perturbation = spsaPerturbation(gains, state, 11);
    SpsaState drawn = state;
    applySpsaResult(gains, perturbation, 0, 2, drawn);
    EXPECT_EQ(drawn.theta, state.theta);
    applySpsaResult(gains, perturbation, 2, 2, state);
    const double expected = gains.aAt(0) * 2 / (2 * gains.cAt(0));
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row) {
        const SearchConstant& constant = SEARCH_CONSTANTS[row];
        EXPECT_NEAR(state.theta[row] - constant.value,
                    perturbation.signs[row] * expected * constant.step, 1e-9)
            << constant.name;
    }
}

// A checkpoint holds every number exactly, so a resumed run goes on as the unbroken
// one; one cut short or of another kind is refused.
TEST(SpsaRun, CheckpointsReadBackExactlyAndDamagedOnesAreRefused) {
    const SpsaGains gains;
    SpsaState state = startingSpsaState();
    for (int iteration = 0; iteration < 3; ++iteration)
        applySpsaResult(gains, spsaPerturbation(gains, state, 5), iteration - 1.0, 4, state);
    const std::vector<std::string> arguments = {"--dir", "runs/a b", "--nodes", "500"};
    const std::string text = spsaCheckpointText(arguments, state);
    std::vector<std::string> readArguments;
    SpsaState read;
    ASSERT_EQ(readSpsaCheckpoint(text, readArguments, read), std::nullopt);
    EXPECT_EQ(read, state);
    EXPECT_EQ(readArguments, arguments);

    const std::string cut = text.substr(0, text.rfind("path"));
    for (const std::string& damaged :
         {cut, text.substr(0, text.size() - 4), "tarn-fit 1\n" + text.substr(text.find('\n') + 1),
          text.substr(0, text.find("theta")) + "theta 1 2\n" + text.substr(text.find("path"))}) {
        SpsaState untouched;
        EXPECT_NE(readSpsaCheckpoint(damaged, readArguments, untouched), std::nullopt);
        EXPECT_EQ(untouched, SpsaState{});
    }
}

// paths.txt as the report reads it: a column per constant, a row per iteration.
TEST(SpsaRun, PathsReadBackForTheReport) {
    const SpsaGains gains;
    SpsaState state = startingSpsaState();
    applySpsaResult(gains, spsaPerturbation(gains, state, 5), 4, 6, state);
    SpsaPaths paths;
    ASSERT_EQ(readSpsaPaths(spsaPathsText(state, 6), paths), std::nullopt);
    ASSERT_EQ(paths.names.size(), SEARCH_CONSTANTS.size());
    EXPECT_EQ(paths.names[1], SEARCH_CONSTANTS[1].name);
    EXPECT_EQ(paths.games, (std::vector<long long>{0, 6}));
    EXPECT_EQ(paths.values, state.path);
    EXPECT_NE(readSpsaPaths("iteration games A B\n0 0 1\n", paths), std::nullopt);
}

}  // namespace
}  // namespace tarn
