/*
 * Trains small networks on generated positions and checks that the loss falls, that results repeat
 * to the byte and that a resume is exact or refused. The first two tests drive startTraining and
 * train in memory. The others go through trainInto, which runs runTraining into a folder, and then
 * read the files left there. Runs are compared by learnt, so equal weights with different
 * optimiser moments still count as a difference.
 */
#include "training/trainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "files/text_files.h"
#include "support/test_support.h"
#include "toy_data.h"
#include "training/train_checkpoint.h"
#include "training/train_run.h"

namespace tarn::test {
namespace {

TrainOptions tinyOptions() {
    TrainOptions options;
    options.hidden = 32;
    options.batch = 256;
    options.rate = 0.01f;
    options.dropEvery = 2;
    options.heldOutPercent = 10;
    options.seed = 5;
    return options;
}

// The parameters and the optimiser's moments, as bytes.
std::string learnt(const TrainState& state) {
    // Raw bytes make the comparison exact: unlike float equality, it tells 0.0 from -0.0 and lets
    // identical NaNs match.
    std::string bytes;
    for (const auto* values : {&state.network.values, &state.adam.first, &state.adam.second})
        bytes.append(reinterpret_cast<const char*>(values->data()), values->size() * sizeof(float));
    return bytes;
}

TEST(Trainer, LossFallsOnALearnableTarget) {
    const TrainingSet set = setOf(materialPositions(6000, 1));
    TrainOptions options = tinyOptions();
    options.epochs = 4;
    TrainState state = startTraining(options, set);
    // Must be measured before train, which changes the state in place.
    const double before = heldOutLoss(set, state, 2);
    train(set, state, 2, {});
    ASSERT_EQ(state.losses.size(), 4u);
    EXPECT_LT(state.losses[3].heldOut, before / 3);
    EXPECT_LT(state.losses[3].training, state.losses[0].training);
    // With dropEvery at 2, epochs 0 and 1 run at the full rate, so index 2 is the first epoch
    // after one drop.
    EXPECT_EQ(state.losses[2].rate, options.rate * options.drop);
}

TEST(Trainer, EveryThreadCountLearnsTheSameBytes) {
    const TrainingSet set = setOf(materialPositions(3000, 2));
    TrainOptions options = tinyOptions();
    options.epochs = 2;
    options.buckets = 4;
    std::string first;
    for (const int threads : {1, 4, 3}) {
        TrainState state = startTraining(options, set);
        train(set, state, threads, {});
        // The single-threaded pass comes first and sets the reference for 4 and 3 threads.
        if (first.empty()) first = learnt(state);
        EXPECT_EQ(learnt(state), first) << threads << " threads";
    }
}

// Trains into a folder; with `stopAfter` batches, stops there as a kill would.
void trainInto(const std::filesystem::path& directory, const std::string& data, int epochs,
               bool resume, int stopAfter = -1, std::uint64_t checkpointEvery = 0) {
    TrainRun run;
    run.files = {data};
    run.directory = directory;
    run.options = tinyOptions();
    // The epoch count is the total to reach, not a number to add: a resume with 3 after one
    // finished epoch trains two more.
    run.options.epochs = epochs;
    run.epochs = epochs;
    run.resume = resume;
    run.threads = 2;
    run.checkpointEvery = checkpointEvery;
    int batches = 0;
    TrainWatch watch;
    // A negative stopAfter short-circuits, so the run is never stopped; otherwise the call
    // numbered stopAfter is the first to return true.
    watch.stop = [&] { return stopAfter >= 0 && ++batches >= stopAfter; };
    std::ostringstream out;
    ASSERT_EQ(runTraining(run, watch, out), std::nullopt);
}

std::string fileBytes(const std::filesystem::path& path) {
    std::string bytes;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(readWholeRegularFile(path, 1 << 26, bytes), std::nullopt) << path;
    return bytes;
}

std::string learntIn(const std::filesystem::path& directory) {
    TrainState state;
    EXPECT_EQ(readCheckpoint(fileBytes(directory / CHECKPOINT_FILE), state), std::nullopt);
    return learnt(state);
}

TEST(Trainer, ResumedRunsEndAsTheUnbrokenRun) {
    const std::string data = writeDataFile("resume", materialPositions(2000, 4));
    const auto unbroken = freshDirectory("unbroken");
    trainInto(unbroken, data, 3, false);
    // One epoch, then two more.
    const auto split = freshDirectory("split");
    trainInto(split, data, 1, false);
    trainInto(split, data, 3, true);
    // Killed late in the second epoch (7 or 8 batches each), after its checkpoint at batch 4.
    const auto killed = freshDirectory("killed");
    // With 8 batches an epoch, stopping at 14 falls on batch 6 of the second epoch, so the work
    // since batch 4 has to be repeated identically.
    trainInto(killed, data, 3, false, 8 + 6, 4);
    trainInto(killed, data, 3, true);
    for (const auto& directory : {split, killed}) {
        EXPECT_EQ(fileBytes(directory / NETWORK_FILE), fileBytes(unbroken / NETWORK_FILE))
            << directory;
        EXPECT_EQ(fileBytes(directory / "epoch-2.nnue"), fileBytes(unbroken / "epoch-2.nnue"));
        EXPECT_EQ(learntIn(directory), learntIn(unbroken)) << directory;
    }
    // One line more than the three epochs; an epoch logged twice across the kill would raise the
    // count.
    EXPECT_EQ(linesOf(fileBytes(killed / "losses.txt")).size(), 4u);
}

TEST(Trainer, ResumeRefusesOtherDataAndDamagedCheckpoints) {
    const auto directory = freshDirectory("refuse");
    const std::string data = writeDataFile("refuse", materialPositions(600, 6));
    trainInto(directory, data, 1, false);
    TrainRun run;
    run.files = {writeDataFile("other", materialPositions(600, 7))};
    run.directory = directory;
    run.resume = true;
    std::ostringstream out;
    EXPECT_NE(runTraining(run, {}, out), std::nullopt);

    std::string bytes = fileBytes(directory / CHECKPOINT_FILE);
    TrainState state;
    // One flipped bit keeps the length and the opening bytes intact, so only the hash can reveal
    // the change.
    bytes[bytes.size() / 2] ^= 1;
    EXPECT_EQ(readCheckpoint(bytes, state), "damaged checkpoint (hash differs)");
    EXPECT_EQ(readCheckpoint(bytes.substr(0, 100), state), "damaged checkpoint (hash differs)");
    // Text that does not open like a checkpoint gets its own message, while the 100-byte cut above
    // still passes as a checkpoint and fails on the hash.
    EXPECT_EQ(readCheckpoint("TARNNNUE", state), "not a training checkpoint");
}

}  // namespace
}  // namespace tarn::test
