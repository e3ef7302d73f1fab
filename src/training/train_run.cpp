/*
 * Runs one training session from data files to finished networks. runTraining() reads the data,
 * starts a new state or has resumeState() load one from the checkpoint, and then gives train() a
 * set of hooks that do the reporting and the file writing. The hooks share one failure slot: the
 * first error fills it, later writes are skipped, the stop hook reports it to train(), and it
 * becomes the return value.
 */
#include "training/train_run.h"

#include <algorithm>

#include "files/text_files.h"
#include "nnue/network_file.h"
#include "text/numbers.h"
#include "training/loss_log.h"
#include "training/network_export.h"
#include "training/train_checkpoint.h"

namespace tarn {

namespace {

// A checkpoint of the largest network with its moments, and then some.
constexpr std::size_t CHECKPOINT_LIMIT = std::size_t(1) << 30;

// The data must be read before this, since the checkpoint is tied to it by record count and
// fingerprint. A saved place within an epoch means nothing on other records.
std::optional<std::string> resumeState(const TrainRun& run, const TrainingSet& set,
                                       TrainState& state) {
    const std::filesystem::path path = run.directory / CHECKPOINT_FILE;
    std::string bytes;
    if (auto error = readWholeRegularFile(path, CHECKPOINT_LIMIT, bytes)) return error;
    if (auto error = readCheckpoint(bytes, state)) return path.string() + ": " + *error;
    if (state.records != set.records.size() || state.fingerprint != set.fingerprint) {
        return path.string() + ": the checkpoint was trained on other data (" +
               std::to_string(state.records) + " positions)";
    }
    // The options come from the checkpoint; the epoch count alone can be changed. A checkpoint
    // made for 20 epochs and resumed with 30 aims for 30 in total, not 30 more.
    if (run.epochs) state.options.epochs = *run.epochs;
    return std::nullopt;
}

std::string epochLine(const EpochLoss& loss) {
    return "epoch " + std::to_string(loss.epoch) + ": training loss " +
           formatNumber("%.6f", loss.training) + ", held-out loss " +
           formatNumber("%.6f", loss.heldOut) + ", rate " + formatNumber("%.3g", loss.rate) + ", " +
           formatNumber("%.0f", loss.seconds) + " s";
}

}  // namespace

std::string networkDescription(const TrainingSet& set, const TrainState& state) {
    const TrainOptions& o = state.options;
    std::string files;
    for (const std::string& file : set.files) files += (files.empty() ? "" : " ") + file;
    std::string text =
        "Tarn network, 768 -> " + std::to_string(o.hidden) + " x 2 (SCReLU) -> " +
        std::to_string(o.buckets) + " output bucket" + (o.buckets > 1 ? "s" : "") +
        ", trained by tarn-tool train on " + std::to_string(set.records.size()) + " positions of " +
        files + " (" + formatNumber("%g", o.heldOutPercent) + "% held out), epoch " +
        std::to_string(state.epoch) + ": lambda " + formatNumber("%g", o.loss.lambda) + ", power " +
        formatNumber("%g", o.loss.power) + ", AdamW rate " + formatNumber("%g", o.rate) + " x " +
        formatNumber("%g", o.drop) + " every " + std::to_string(o.dropEvery) +
        " epochs, weight decay " + formatNumber("%g", o.weightDecay) + ", batch " +
        std::to_string(o.batch) + ", seed " + std::to_string(o.seed);
    // Before the first epoch ends there is no loss to quote, and back() on an empty list would be
    // undefined.
    if (!state.losses.empty()) {
        text += "; training loss " + formatNumber("%.6f", state.losses.back().training) +
                ", held-out loss " + formatNumber("%.6f", state.losses.back().heldOut);
    }
    return text;
}

std::optional<std::string> runTraining(const TrainRun& run, const TrainWatch& watch,
                                       std::ostream& out) {
    TrainingSet set;
    if (auto error = readTrainingSet(run.files, set)) return error;
    if (set.records.empty()) return "no positions in the data";
    std::error_code code;
    std::filesystem::create_directories(run.directory, code);
    if (code) return "cannot create " + run.directory.string() + ": " + code.message();

    TrainState state;
    if (run.resume) {
        if (auto error = resumeState(run, set, state)) return error;
    } else {
        state = startTraining(run.options, set);
    }
    // The split is worked out from the seed and percentage in state, not in run, so a resumed run
    // counts the same held-out positions as the run it continues.
    std::uint64_t held = 0;
    for (std::size_t i = 0; i < set.records.size(); ++i)
        held += heldOut(state.options.seed, i, state.options.heldOutPercent);
    out << set.records.size() << " positions (" << held << " held out, " << set.skipped
        << " unusable records skipped), network 768 -> " << state.options.hidden << " x 2 -> "
        << state.options.buckets << ", " << run.threads << " threads\n";
    // Nothing would be left to train on, and perEpoch below would be 0.
    if (held == set.records.size()) return "every position is held out";

    std::optional<std::string> failure;
    // Keeps the first failure, so that a later write can neither hide it nor touch another file.
    const auto write = [&](const std::filesystem::path& path, const std::string& bytes) {
        if (failure) return;
        failure = replaceFileOrFail(path, bytes);
    };
    const std::uint64_t perEpoch = set.records.size() - held;
    // What is left to train, less the part of the current epoch already done. With 900 positions
    // an epoch, 10 epochs, 3 finished and 200 positions into the next, it is 900 * 7 - 200 = 6100.
    // The max keeps a negative difference out of the unsigned product when the state is already
    // past the wanted epochs.
    const std::uint64_t total =
        perEpoch * std::max(state.options.epochs - state.epoch, 0) - state.epochPositions;

    // The hooks capture this function's locals by reference, so they are valid only while it runs.
    TrainHooks hooks;
    hooks.checkpointEvery = run.checkpointEvery;
    hooks.clock = watch.clock;
    hooks.batchDone = [&](const TrainState& now, std::uint64_t positions) {
        if (watch.progress) watch.progress(now, positions, total);
    };
    hooks.checkpoint = [&](const TrainState& now) {
        write(run.directory / CHECKPOINT_FILE, checkpointBytes(now));
    };
    hooks.epochDone = [&](const TrainState& now) {
        std::string network;
        // A network that cannot be encoded ends the epoch's work before any file is written, so
        // the files of the last good epoch stay in place.
        if (auto fault =
                nnue::encodeNetwork(quantise(now.network, networkDescription(set, now)), network)) {
            failure = fault;
            return;
        }
        write(run.directory / ("epoch-" + std::to_string(now.epoch) + ".nnue"), network);
        // The same bytes go under a fixed name that each epoch replaces, so it holds the latest
        // network while the numbered files pile up.
        write(run.directory / NETWORK_FILE, network);
        write(run.directory / LOSSES_FILE, lossesText(now.losses));
        out << epochLine(now.losses.back()) << '\n' << std::flush;
    };
    // A failed write ends the training as a request to stop does; watch.stop may be unset.
    hooks.stop = [&] { return failure.has_value() || (watch.stop && watch.stop()); };
    // Position 0: the clock of the positions' rate starts here, after the reading.
    if (watch.progress) watch.progress(state, 0, total);
    train(set, state, run.threads, hooks);
    // Empty also when watch.stop ended the run early: stopping on request is not a failure.
    return failure;
}

}  // namespace tarn
