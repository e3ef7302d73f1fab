#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "training/trainer.h"

namespace tarn {

inline constexpr const char* CHECKPOINT_FILE = "checkpoint.bin";
inline constexpr const char* NETWORK_FILE = "network.nnue";

// A training run into a directory: DIR/checkpoint.bin after every epoch (and
// every `checkpointEvery` batches), DIR/losses.txt, and the network exported
// after every epoch as DIR/network.nnue and DIR/epoch-N.nnue.
struct TrainRun {
    std::vector<std::string> files;
    std::filesystem::path directory;
    TrainOptions options;
    // Goes on from DIR/checkpoint.bin with its options; only the epochs may change.
    bool resume = false;
    std::optional<int> epochs;
    int threads = 1;
    std::uint64_t checkpointEvery = 0;
};

// What the run shows as it goes; all optional.
struct TrainWatch {
    std::function<void(const TrainState&, std::uint64_t positions, std::uint64_t total)> progress;
    std::function<bool()> stop;
    std::function<double()> clock;
};

// Runs to the last epoch; one line per epoch and the run's summary go to `out`.
// The reason when the data, the checkpoint or a file write fails.
std::optional<std::string> runTraining(const TrainRun& run, const TrainWatch& watch,
                                       std::ostream& out);

// How the network of this state was made, for the file's description.
std::string networkDescription(const TrainingSet& set, const TrainState& state);

}  // namespace tarn
