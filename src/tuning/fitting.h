#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/board.h"
#include "eval/evaluation_parameters.h"
#include "tuning/training_positions.h"

namespace tarn {

// The predicted score of a position for White: 1 / (1 + 10^(-K * eval / 400)).
double predictedScore(double k, int whiteEvaluation);

// One pass of the local search over the 35 weights.
struct FitPass {
    int pass;
    int step;
    double error;
    double k;
    int changed;  // weights moved in this pass
    double seconds;
};

// Where the fit stands within a pass, for a progress line.
struct FitProgress {
    int pass;
    int weight;  // 0..34, the weight being tried
    double error;
    double passSeconds;  // of the last whole pass, 0 during the first
};

struct FitOptions {
    int maxPasses = 30;
    // The first step of every weight; halved whenever a pass changes nothing.
    int firstStep = 4;
    std::function<void(const FitProgress&)> onProgress = [](const FitProgress&) {};
    std::function<void(const FitPass&)> onPass = [](const FitPass&) {};
};

struct FitResult {
    EvaluationParameters weights;
    double k;
    double kBefore;  // fitted to the start weights
    double errorBefore;
    double errorAfter;
    std::vector<FitPass> passes;
};

// The fit of the evaluation to game results: the mean squared error between
// each position's result and the score its evaluation predicts, with the
// engine's own evaluation built from each tried vector and run over the
// positions in parallel on `threads` threads.
class Fitter {
  public:
    Fitter(const std::vector<TrainingPosition>& positions, int threads);
    ~Fitter();

    double meanSquaredError(const EvaluationParameters& weights, double k) const;
    // The K that gives the weights the least error.
    double fitK(const EvaluationParameters& weights, double lowest = 0.1,
                double highest = 4.0) const;
    // K for the start, then passes of one step up or down per weight, each kept
    // when it lowers the error (K fitted again after every pass), until a pass
    // at step 1 changes nothing or the passes run out. Weights stay within the
    // ranges setParameter clamps to.
    FitResult fit(const EvaluationParameters& start, const FitOptions& options) const;

  private:
    const std::vector<TrainingPosition>& positions_;
    // One board per thread, built here so that no thread constructs one.
    std::vector<std::unique_ptr<Board>> boards_;
};

}  // namespace tarn
