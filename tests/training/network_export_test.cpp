#include "training/network_export.h"

#include <gtest/gtest.h>

#include "nnue/network_evaluator.h"
#include "nnue/network_file.h"
#include "support/test_support.h"
#include "toy_data.h"
#include "training/trainer.h"

namespace tarn::test {
namespace {

TrainState trainedTiny(int buckets) {
    const TrainingSet set = setOf(materialPositions(3000, 9));
    TrainOptions options;
    options.hidden = 32;
    options.buckets = buckets;
    options.batch = 256;
    options.rate = 0.01f;
    options.epochs = 2;
    TrainState state = startTraining(options, set);
    train(set, state, 2, {});
    return state;
}

TEST(NetworkExport, TheFileReadsBackAsTheQuantisedArrays) {
    const TrainState state = trainedTiny(2);
    const nnue::Network written = quantise(state.network, "made in a test");
    std::string bytes;
    ASSERT_EQ(nnue::encodeNetwork(written, bytes), std::nullopt);
    nnue::Network read;
    ASSERT_EQ(nnue::decodeNetwork(bytes, read), std::nullopt);
    EXPECT_EQ(read.hidden, 32);
    EXPECT_EQ(read.buckets, 2);
    EXPECT_EQ(read.description, "made in a test");
    EXPECT_EQ(read.inputWeights, written.inputWeights);
    EXPECT_EQ(read.hiddenBiases, written.hiddenBiases);
    EXPECT_EQ(read.outputWeights, written.outputWeights);
    EXPECT_EQ(read.outputBiases, written.outputBiases);
    // Each weight is its float rounded at its scale; output weights within +-127.
    const FloatNetwork& n = state.network;
    EXPECT_EQ(read.inputWeights[37], std::lround(n.values[37] * nnue::QA));
    EXPECT_EQ(read.hiddenBiases[3], std::lround(n.values[n.biasOffset() + 3] * nnue::QA));
    EXPECT_EQ(read.outputBiases[1],
              std::lround(double(n.values[n.outputBiasOffset() + 1]) * nnue::QA * nnue::QB));
    for (const std::int16_t weight : read.outputWeights) EXPECT_LE(std::abs(weight), 127);
}

TEST(NetworkExport, FloatAndEngineEvaluationsAgree) {
    const TrainState state = trainedTiny(4);
    const nnue::Network network = quantise(state.network, "");
    const nnue::NetworkEvaluator evaluator(network);
    std::unique_ptr<Board> board = boardFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    double worst = 0;
    int compared = 0;
    for (const PackedPosition& record : materialPositions(300, 10)) {
        // Random placements: some leave the side not to move in check.
        if (unpackPosition(record, *board)) continue;
        const double floating = state.network.evaluate(featuresOf(record, 4)) * nnue::SCALE;
        const double engine = evaluator.evaluate(*board);
        worst = std::max(worst, std::abs(floating - engine) - 0.02 * std::abs(floating));
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // An output weight moves by up to 1/128 in rounding to QB = 64: over 64 units
    // that is some 20 centipawns at worst, whatever the evaluation's size.
    EXPECT_LT(worst, 30.0);
}

TEST(NetworkExport, ALongDescriptionIsCutAtACharacter) {
    std::string description(4095, 'x');
    description += "\xC3\xA9";  // an e-acute across the file's limit of 4096 bytes
    EXPECT_EQ(quantise(FloatNetwork(32, 1), description).description.size(), 4095u);
    EXPECT_EQ(quantise(FloatNetwork(32, 1), "short").description, "short");
}

}  // namespace
}  // namespace tarn::test
