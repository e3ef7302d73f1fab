// train: a network for the modern search's evaluation from self-play positions.
#include <chrono>
#include <iostream>

#include "commands.h"
#include "progress.h"
#include "text/numbers.h"
#include "training/train_run.h"

namespace tarn::tool {

namespace {

// The options that shape the network and its learning: a resumed run keeps the checkpoint's.
constexpr const char* TRAIN_SHAPING[] = {"--hidden", "--buckets", "--lambda",     "--power",
                                         "--rate",   "--drop",    "--drop-every", "--weight-decay",
                                         "--batch",  "--seed",    "--held-out"};

// Reads the arguments left to right into run and returns the first error. run.resume must already
// be settled by the caller's scan: otherwise a shaping option standing before --resume would be
// accepted here.
std::optional<std::string> readTrainOptions(const Arguments& args, TrainRun& run) {
    TrainOptions& o = run.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        const std::string& name = args[i];
        if (run.resume) {
            for (const char* shaping : TRAIN_SHAPING) {
                if (name == shaping)
                    return name + " does not go with --resume: the checkpoint holds the options";
            }
        }
        // Without a value after it, --out fails this test and ends as "unexpected argument
        // '--out'".
        if (name == "--out" && i + 1 < args.size()) {
            run.directory = args[++i];
        } else if (name == "--threads") {
            error = readOption(args, i, run.threads, 1, 256);
        } else if (name == "--hidden") {
            error = readOption(args, i, o.hidden, nnue::HIDDEN_STEP, nnue::MAX_HIDDEN);
            // The range alone would admit sizes between two steps. A range error already found is
            // kept. The message spells the step out as 32, so it has to change together with
            // HIDDEN_STEP.
            if (!error && o.hidden % nnue::HIDDEN_STEP != 0)
                error = "--hidden must be a multiple of 32";
        } else if (name == "--buckets") {
            error = readOption(args, i, o.buckets, 1, nnue::MAX_BUCKETS);
        } else if (name == "--lambda") {
            error = readOption(args, i, o.loss.lambda, 0.0f, 1.0f);
        } else if (name == "--power") {
            error = readOption(args, i, o.loss.power, 1.0f, 4.0f);
        } else if (name == "--rate") {
            error = readOption(args, i, o.rate, 1e-7f, 1.0f);
        } else if (name == "--drop") {
            error = readOption(args, i, o.drop, 0.0f, 1.0f);
        } else if (name == "--drop-every") {
            error = readOption(args, i, o.dropEvery, 1, 10000);
        } else if (name == "--weight-decay") {
            error = readOption(args, i, o.weightDecay, 0.0f, 1.0f);
        } else if (name == "--batch") {
            error = readOption(args, i, o.batch, 1, 1 << 22);
        } else if (name == "--epochs") {
            // The number is stored both in the options and in the run itself. --epochs is not
            // among the shaping options, so a resumed run accepts it too.
            int epochs = 0;
            error = readOption(args, i, epochs, 1, 100000);
            o.epochs = epochs;
            run.epochs = epochs;
        } else if (name == "--seed") {
            error = readOption(args, i, o.seed, std::uint64_t{0}, UINT64_MAX);
        } else if (name == "--held-out") {
            error = readOption(args, i, o.heldOutPercent, 0.0, 50.0);
        } else if (name == "--checkpoint-every") {
            error = readOption(args, i, run.checkpointEvery, std::uint64_t{1}, UINT64_MAX);
        } else if (name == "--resume") {
            run.resume = true;
        } else if (!name.starts_with("--")) {
            // Any word without a leading "--" is a data file, kept in the order given; even "-x"
            // counts as one.
            run.files.push_back(name);
        } else {
            return "unexpected argument '" + name + "'";
        }
        if (error) return error;
    }
    // Checked only after the loop, because files and options may come in any order. A resumed run
    // must name its data files and directory as well.
    if (run.files.empty() || run.directory.empty()) return "expected DATA.bin... --out DIR";
    return std::nullopt;
}

}  // namespace

int trainCommand(const Arguments& args) {
    TrainRun run;
    // --resume anywhere makes the shaping options an error, wherever they stand.
    for (const std::string& argument : args) run.resume = run.resume || argument == "--resume";
    if (auto error = readTrainOptions(args, run)) return fail(*error);
    Progress progress("train", 0);
    TrainWatch watch;
    // This lambda and the next hold references to progress and started, so both locals must live
    // until runTraining returns.
    watch.clock = [&] { return progress.elapsed(); };
    double started = 0.0;
    watch.progress = [&](const TrainState& state, std::uint64_t positions, std::uint64_t total) {
        // A report of zero positions restarts the timing, so the time spent before it does not
        // lower the rate.
        if (positions == 0) started = progress.elapsed();
        const double seconds = progress.elapsed() - started;
        // With 200000 of 1000000 positions done in 4 seconds, the rate is 50000 per second and
        // 800000 / 50000 = 16 seconds are left. At the first report both guards give 0 instead of
        // dividing by zero.
        const double rate = seconds > 0 ? static_cast<double>(positions) / seconds : 0.0;
        const double left = rate > 0 ? static_cast<double>(total - positions) / rate : 0.0;
        // The mean loss over the epoch's positions so far; the floor of 1 avoids a division by
        // zero before the first batch is counted.
        const double loss =
            state.epochLoss / static_cast<double>(std::max<std::uint64_t>(state.epochPositions, 1));
        // state.epoch counts from 0, the shown epoch from 1. The last argument turns true once all
        // positions are done.
        progress.show("train epoch " + std::to_string(state.epoch + 1) + "/" +
                          std::to_string(state.options.epochs) + ", batch " +
                          std::to_string(state.batchInEpoch) + ", loss " +
                          formatNumber("%.6f", loss) + ", " + formatNumber("%.0f", rate) +
                          " positions/s, " + Progress::clockText(seconds) + " taken, " +
                          Progress::clockText(left) + " left",
                      positions >= total);
    };
    if (auto error = runTraining(run, watch, std::cout)) {
        // Takes the unfinished progress line away before the error is printed.
        progress.clear();
        return failRun(*error);
    }
    std::cout << (run.directory / NETWORK_FILE).string() << '\n';
    return 0;
}

}  // namespace tarn::tool
