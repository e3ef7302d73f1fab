// tune: fits the evaluation's weights to the results of games or EPD positions.
#include <iostream>
#include <memory>

#include "commands.h"
#include "engine/engine.h"
#include "evolution/tool_options.h"
#include "files/text_files.h"
#include "fitting/fit_log.h"
#include "fitting/training_positions.h"
#include "progress.h"
#include "tune_options.h"
#include "weights/population.h"
#include "weights/weights_file.h"

namespace tarn::tool {

namespace {

// Written into the --out directory by writeResults, once the passes are over; the files written
// after each pass do not include it.
constexpr const char* WEIGHTS_FILE = "weights.txt";

// Every file's quiet positions, resolved by the quiescence search with the start weights.
std::optional<std::string> readPositions(const TuneOptions& options, TrainingSets& sets) {
    // One engine serves all files. The start weights must be settled before this: in a resumed run
    // they are the checkpoint's pass 0 weights, so the quiescence search resolves the positions as
    // before and the fingerprint can match.
    const auto engine = createEngineWithParameters(options.start);
    TrainingCounts counts;
    for (const std::string& file : options.files) {
        if (auto error = readTrainingFile(file, *engine, options.fit.filter, options.fit.choice,
                                          sets, counts))
            return error;
    }
    // Printed before the check for an empty set, so that a refused run still shows what was read
    // and counted.
    std::cout << counts.summary(sets.training.size() + sets.heldOut.size()) << '\n'
              << sets.training.size() << " to learn from, " << sets.heldOut.size() << " held out\n";
    // Only the training set must hold something; without held-out positions the fit runs and its
    // held-out errors are left out of the output.
    if (sets.training.empty()) return "no positions to fit";
    return std::nullopt;
}

// A resumed run must read the positions it started with.
std::optional<std::string> checkSamePositions(const FitCheckpoint& checkpoint,
                                              const TrainingSets& sets) {
    // The sizes are compared first, so the fingerprint is computed only when both agree. It
    // catches other positions that happen to have the same counts.
    if (checkpoint.trainingPositions == sets.training.size() &&
        checkpoint.heldOutPositions == sets.heldOut.size() &&
        checkpoint.fingerprint == fingerprintOf(sets))
        return std::nullopt;
    return "cannot resume: these files give other positions than the checkpoint's (" +
           std::to_string(checkpoint.trainingPositions) + " to learn from, " +
           std::to_string(checkpoint.heldOutPositions) + " held out)";
}

// heldOut tells whether there are held-out positions at all; without them the second figure would
// mean nothing.
std::string errorsLine(const FitErrors& errors, bool heldOut) {
    std::string text = "training error " + formatNumber("%.7f", errors.training);
    if (heldOut) text += ", held-out error " + formatNumber("%.7f", errors.heldOut);
    return text;
}

// The progress within the fit: one estimate of the time left, at the pace of
// the passes so far, for as many passes as may still come.
class FitProgressLine {
  public:
    // Keeps references, not copies: state and options must outlive this object, and the estimate
    // in show sees each pass that the fit adds to the state.
    FitProgressLine(const FitState& state, const FitOptions& options)
        : state_(state), options_(options), progress_("pass", options.maxPasses) {}

    void show(const FitProgress& at) {
        // Time spent in the current pass alone: if the last pass ended at 120 seconds and the
        // clock stands at 150, this is 30.
        const double passTaken = progress_.elapsed() - passStarted_;
        std::string text = "pass " + std::to_string(at.pass) + " of at most " +
                           std::to_string(options_.maxPasses) + ": " +
                           std::to_string(static_cast<int>(at.passDone * 100)) + "%, " +
                           Progress::clockText(progress_.elapsed()) + " taken";
        // At the very start of pass 1 there is no pace to judge by, so no estimate is shown.
        if (at.pass > 1 || at.passDone > 0) {
            text += ", at most " +
                    Progress::clockText(fitSecondsLeft(state_, options_.maxPasses, at, passTaken)) +
                    " left";
        }
        progress_.show(text, false);
    }
    // To be called after each pass: it clears the line so that the pass's result prints cleanly,
    // and starts the timing of the next pass.
    void passEnded() {
        progress_.clear();
        passStarted_ = progress_.elapsed();
    }

  private:
    const FitState& state_;
    const FitOptions& options_;
    Progress progress_;
    double passStarted_ = 0;
};

void printChanges(const EvaluationParameters& before, const EvaluationParameters& after) {
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        // Unchanged parameters are skipped, so nothing is printed when the two sets are equal.
        if (fitParameter(before, index) == fitParameter(after, index)) continue;
        std::cout << "  " << fitParameterName(index) << ' ' << fitParameter(before, index) << " -> "
                  << fitParameter(after, index) << '\n';
    }
}

// The checkpoint and the logs of the passes so far; each replaced whole.
std::optional<std::string> writePassFiles(const TuneOptions& options,
                                          const FitCheckpoint& checkpoint) {
    // The checkpoint goes first, since a resume depends on it. If a later write fails, the logs
    // are at most behind it, and the next pass writes them again in full from the state.
    if (auto error = replaceFileOrFail(options.out / CHECKPOINT_FILE, checkpointText(checkpoint)))
        return error;
    if (auto error = replaceFileOrFail(options.out / FIT_ERRORS_FILE, errorsText(checkpoint.state)))
        return error;
    return replaceFileOrFail(options.out / WEIGHT_PATHS_FILE, weightPathsText(checkpoint.state));
}

// The best pass's weights, and a population of 50 copies (so that "test" plays them).
std::optional<std::string> writeResults(const TuneOptions& options, const FitState& state) {
    // The best pass need not be the last one: with patience, the fit goes on for some passes after
    // it.
    if (auto error = writeWeightsFile(options.out / WEIGHTS_FILE, state.best().weights))
        return error;
    Population population;
    population.fill(state.best().weights);
    return replaceFileOrFail(options.out / MEMBERS_FILE, membersText(population, 0));
}

void printSummary(const FitState& state, bool heldOut) {
    // The first pass is pass 0, the start weights, also in a resumed run, because the checkpoint's
    // state keeps it. So the summary covers the whole fit and not just the part since the resume.
    // The list of passes must not be empty.
    const FitPass& first = state.passes.front();
    const FitPass& best = state.best();
    std::cout << "K " << formatNumber("%.5f", first.k) << " -> " << formatNumber("%.5f", best.k)
              << "\ntraining error " << formatNumber("%.7f", first.errors.training) << " -> "
              << formatNumber("%.7f", best.errors.training) << '\n';
    if (heldOut) {
        std::cout << "held-out error " << formatNumber("%.7f", first.errors.heldOut) << " -> "
                  << formatNumber("%.7f", best.errors.heldOut) << '\n';
    }
    std::cout << "best pass " << best.pass << " of " << state.passes.back().pass
              << "\nchanged weights:\n";
    printChanges(first.weights, best.weights);
}

}  // namespace

// Runs a fit from arguments to result files: settle the options, read the positions, start or
// resume the state, then run passes until the state is finished. The checkpoint is written after
// every pass, so an interrupted run loses only the pass it was in.
int tuneCommand(const Arguments& args) {
    TuneOptions options;
    if (const auto error = readTuneOptions(args, options)) return fail(*error);
    if (options.resume) {
        if (const auto error = resumeFrom(args, options)) return fail(*error);
    }
    std::error_code ignored;
    // Must be asked before the directory is made, or refuse could not tell a new directory from
    // one that was there.
    const bool outWasThere = std::filesystem::is_directory(options.out, ignored);
    if (const auto error = makeOutputDirectory(options.out)) return fail(*error);
    // A run refused before it wrote anything leaves no empty folder behind.
    const auto refuse = [&](const std::string& error) {
        // remove does not delete a directory with something in it, and the error code keeps a
        // failure here from hiding the real error.
        if (!outWasThere) std::filesystem::remove(options.out, ignored);
        return fail(error);
    };

    Progress clock("reading", 0);
    TrainingSets sets;
    if (const auto error = readPositions(options, sets)) return refuse(*error);
    if (options.resume) {
        // Comes before the checkpoint's counts and fingerprint are set anew below; afterwards the
        // comparison would always succeed.
        if (const auto error = checkSamePositions(options.fit, sets)) return refuse(*error);
    }
    std::cout << "read in " << Progress::clockText(clock.elapsed()) << '\n' << std::flush;
    if (!options.exportEpd.empty()) {
        std::string epd;
        for (const auto* set : {&sets.training, &sets.heldOut}) {
            for (const TrainingPosition& position : *set) epd += epdLineOf(position) + '\n';
        }
        if (const auto error = replaceFileOrFail(options.exportEpd, epd)) return failRun(*error);
        std::cout << "written " << sets.training.size() + sets.heldOut.size()
                  << " labelled quiet positions to " << options.exportEpd << '\n';
    }

    // A reference into options, so writePassFiles sees every change the fit makes to the state.
    FitCheckpoint& checkpoint = options.fit;
    checkpoint.trainingPositions = sets.training.size();
    checkpoint.heldOutPositions = sets.heldOut.size();
    checkpoint.fingerprint = fingerprintOf(sets);
    const FitOptions& fit = checkpoint.options;
    const bool heldOut = !sets.heldOut.empty();
    const Fitter fitter(sets.training, sets.heldOut, options.threads);
    FitState& state = checkpoint.state;
    if (options.resume) {
        const int done = state.passes.back().pass;
        // Worked out anew because --passes may have changed the limit. A fit stopped at 100 passes
        // goes on with --passes 200, unless its patience is spent: with patience 10 and best pass
        // 90, 100 - 90 >= 10 ends it.
        state.finished = done >= fit.maxPasses || done - state.bestPass >= fit.patience;
        std::cout << "resumed after pass " << done << (state.finished ? ": the fit had ended" : "")
                  << '\n';
    } else {
        state = fitter.start(options.start);
        // With --passes 0 the loop is skipped, and the start weights are written as the result.
        state.finished = fit.maxPasses <= 0;
        std::cout << "pass 0: " << errorsLine(state.passes.front().errors, heldOut) << ", K "
                  << formatNumber("%.5f", state.k) << '\n';
        // Pass 0 is saved at once, so a run stopped during its first pass can already be resumed.
        if (const auto error = writePassFiles(options, checkpoint)) return fail(*error);
    }

    FitProgressLine progress(state, fit);
    while (!state.finished) {
        // The loop relies on runPass to add the pass to the state and to set finished when the fit
        // is over.
        fitter.runPass(state, fit, [&](const FitProgress& at) { progress.show(at); });
        progress.passEnded();
        const FitPass& pass = state.passes.back();
        std::cout << "pass " << pass.pass << ": " << errorsLine(pass.errors, heldOut) << ", K "
                  << formatNumber("%.5f", pass.k) << (state.bestPass == pass.pass ? " (best)" : "")
                  << ", " << Progress::clockText(pass.seconds) << '\n'
                  << std::flush;
        if (const auto error = writePassFiles(options, checkpoint)) return fail(*error);
    }

    printSummary(state, heldOut);
    // Also reached when a resumed fit had already ended: the result files are then written again
    // from the checkpoint's best pass.
    if (const auto error = writeResults(options, state)) return fail(*error);
    std::cout << "written " << (options.out / WEIGHTS_FILE).string() << ", "
              << (options.out / MEMBERS_FILE).string() << ", "
              << (options.out / FIT_ERRORS_FILE).string() << " and "
              << (options.out / WEIGHT_PATHS_FILE).string() << " in "
              << Progress::clockText(clock.elapsed()) << '\n';
    return 0;
}

}  // namespace tarn::tool
