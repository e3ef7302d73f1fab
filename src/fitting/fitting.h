#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/board.h"
#include "eval/evaluation_parameters.h"
#include "fitting/training_positions.h"
#include "weights/fit_parameters.h"

namespace tarn {

// The predicted score of a position for White: 1 / (1 + 10^(-K * eval / 400)).
double predictedScore(double k, int whiteEvaluation);

// The mean squared error between results and predictions on the positions the
// fit learns from and on those it holds out.
struct FitErrors {
    double training;
    double heldOut;  // 0 when nothing is held out
};

// One pass of the fit, pass 0 being the start.
struct FitPass {
    int pass;
    FitErrors errors;
    double k;  // the scale the errors were taken with
    double seconds;
    EvaluationParameters weights;
};

// How the fit learns and when it stops.
struct FitOptions {
    int maxPasses = 50;
    // Passes in a row without a new least held-out error (the training error
    // when nothing is held out) after which the fit stops.
    int patience = 3;
    // Adam's steps per pass and its step size in centipawns: small enough that
    // the held-out error is looked at often, large enough that a pass's model
    // (the costly part) serves many steps.
    int stepsPerPass = 20;
    double rate = 0.5;
    // Adds penalty * (sum over the fitted parameters of ((value - default) / 100)^2)
    // to the error the steps go down, keeping the weights near the built-in defaults.
    double penalty = 0.0;
    // The six piece values are fitted too.
    bool pieceValues = false;
    // The extra terms (bishopPair ... tempo) are fitted too.
    bool extraTerms = false;
    // Parameters (fit indices) kept at their start values.
    std::vector<int> frozen = {};
    // Parameters kept within ranges of their own, narrower than their own range.
    std::vector<std::pair<int, ParameterRange>> bounds = {};

    // The range a fitted parameter is kept in.
    ParameterRange rangeOf(int index) const;
};

// Everything a fit has reached after a number of passes: enough to go on from
// it as if it had never stopped.
struct FitState {
    double k = 1.0;      // the last pass's
    FitVector values{};  // Adam's real-valued parameters
    FitVector firstMoment{};
    FitVector secondMoment{};
    long long steps = 0;
    std::vector<FitPass> passes;  // pass 0 first
    int bestPass = 0;             // least held-out error (training, when none is held out)
    bool finished = false;

    const FitPass& best() const { return passes[static_cast<std::size_t>(bestPass)]; }
};

// Where a pass stands, for a progress line.
struct FitProgress {
    int pass;
    double passDone;  // 0 to 1
};

// The fit of the evaluation to game results: the mean squared error between
// each position's result and the score the engine's own evaluation predicts,
// gone down by Adam over the gradient of a linear model of the evaluation
// (taken afresh at every pass), with K fitted again and the real evaluation's
// error on the training and the held-out positions after every pass. Work runs on
// `threads` threads; every sum is the same on any number of them.
class Fitter {
  public:
    // The fitter reads the positions where they are: they must outlive it.
    Fitter(const std::vector<TrainingPosition>& training,
           const std::vector<TrainingPosition>& heldOut, int threads);
    Fitter(const std::vector<TrainingPosition>& training, int threads);  // nothing held out
    Fitter(std::vector<TrainingPosition>&&, const std::vector<TrainingPosition>&, int) = delete;
    Fitter(const std::vector<TrainingPosition>&, std::vector<TrainingPosition>&&, int) = delete;
    Fitter(std::vector<TrainingPosition>&&, int) = delete;
    ~Fitter();

    double meanSquaredError(const std::vector<TrainingPosition>& positions,
                            const EvaluationParameters& weights, double k) const;
    FitErrors errors(const EvaluationParameters& weights, double k) const;
    // The K that gives the weights the least training error.
    double fitK(const EvaluationParameters& weights, double lowest = 0.1,
                double highest = 4.0) const;

    // Pass 0: K fitted to the start weights, and their errors.
    FitState start(const EvaluationParameters& weights) const;
    // One pass more; sets `finished` when the passes run out or the held-out
    // error has stopped falling. Fitted parameters stay within their ranges.
    void runPass(FitState& state, const FitOptions& options,
                 const std::function<void(const FitProgress&)>& onProgress = {}) const;
    // Passes from the start until finished.
    FitState fit(const EvaluationParameters& start, const FitOptions& options) const;

  private:
    const std::vector<TrainingPosition> none_;
    const std::vector<TrainingPosition>& training_;
    const std::vector<TrainingPosition>& heldOut_;
    // One board per thread, built here: a board draws its keys from the
    // process-wide generator, which no two threads may use at once.
    mutable std::vector<std::unique_ptr<Board>> boards_;
};

// The most a fit can still take, in seconds, `passTaken` into the pass `at`
// stands in: the rest of this pass and every pass still allowed, each at the
// mean time of the passes so far (or of this one, measured by its share done,
// before any pass has ended).
double fitSecondsLeft(const FitState& state, int maxPasses, const FitProgress& at,
                      double passTaken);

// The parameters a fit with these options moves, in index order.
std::vector<int> fittedParameters(const FitOptions& options);

}  // namespace tarn
