#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "training/adam.h"
#include "training/float_network.h"
#include "training/network_gradient.h"
#include "training/random_stream.h"
#include "training/training_set.h"

namespace tarn {

// A batch is split into this many chunks whatever the number of threads, each
// chunk's gradient summed in chunk order, so that every thread count gives the
// same bytes.
inline constexpr int BATCH_CHUNKS = 32;

// What a training run learns with; a resumed run keeps all of these but the epochs.
struct TrainOptions {
    int hidden = 256;
    int buckets = 1;
    LossShape loss;
    float rate = 0.001f;
    // The rate is multiplied by `drop` after every `dropEvery` epochs.
    float drop = 0.3f;
    int dropEvery = 4;
    float weightDecay = 0.0f;
    int batch = 16384;
    int epochs = 10;
    std::uint64_t seed = 1;
    double heldOutPercent = 2.0;
};

// The learning rate of epoch `epoch` (from 0).
float epochRate(const TrainOptions& options, int epoch);

// One finished epoch as losses.txt logs it.
struct EpochLoss {
    int epoch = 0;
    double training = 0.0;
    double heldOut = 0.0;
    double rate = 0.0;
    double seconds = 0.0;
};

// Everything a run needs to go on exactly where it stopped: its options, the
// data it learns from (by count and fingerprint), the network, the optimiser,
// where it stands in its epoch and the generator of the epoch's shuffle.
struct TrainState {
    TrainOptions options;
    std::uint64_t records = 0;
    std::uint64_t fingerprint = 0;
    FloatNetwork network{32, 1};
    AdamState adam;
    int epoch = 0;
    std::uint64_t batchInEpoch = 0;
    double epochLoss = 0.0;
    std::uint64_t epochPositions = 0;
    RandomStream::State shuffle{};
    std::vector<EpochLoss> losses;
    // Time spent on this run before the last resume.
    double seconds = 0.0;
};

// A fresh run's state for the data.
TrainState startTraining(const TrainOptions& options, const TrainingSet& set);

// What the trainer reports while it runs.
struct TrainHooks {
    // After every batch: positions trained on since this call began.
    std::function<void(const TrainState&, std::uint64_t positions)> batchDone;
    // When the state should be kept (every `checkpointEvery` batches, and after
    // each epoch, when `epochDone` has run).
    std::function<void(const TrainState&)> checkpoint;
    std::function<void(const TrainState&)> epochDone;
    // Asked after every batch; true ends the run there, with nothing more written.
    std::function<bool()> stop;
    // Seconds since the call began.
    std::function<double()> clock;
    std::uint64_t checkpointEvery = 0;
};

// Trains until state.options.epochs epochs are done (or `stop`), on `threads` threads.
void train(const TrainingSet& set, TrainState& state, int threads, const TrainHooks& hooks);

// The mean loss of the network over the held-out records.
double heldOutLoss(const TrainingSet& set, const TrainState& state, int threads);

}  // namespace tarn
