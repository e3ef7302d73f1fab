/*
 * Fits evaluation parameters to game results by minimising the squared error between each result
 * and a logistic curve of the evaluation. A fit begins with a pass 0 that records the starting
 * weights; each further pass builds a linear model of the evaluation at the current weights, takes
 * many cheap Adam steps on that model, then measures the rounded weights with the real evaluation.
 * The real-valued parameters, Adam's moments and the history of passes travel in the FitState. The
 * fitter's boards, one per thread, are shared by its methods, so two calls on one Fitter must not
 * overlap.
 */
#include "fitting/fitting.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "eval/evaluation.h"
#include "fitting/linear_model.h"
#include "fitting/parallel_blocks.h"

namespace tarn {

namespace {

// Turns a power of ten per 400 points into a power of e: with K = 1, a score of 400 gives 1 / (1 +
// 0.1), about 0.91.
constexpr double LN10_OVER_400 = 2.302585092994046 / 400.0;
// Each iteration keeps about 0.618 of the bracket, so 40 of them leave some 4e-9 of its first
// width.
constexpr int K_ITERATIONS = 40;
// Adam's usual constants.
constexpr double BETA1 = 0.9;
constexpr double BETA2 = 0.999;
// Keeps the division in adamStep defined for a parameter whose gradient has been zero so far: the
// step is then 0 / 1e-12 = 0.
constexpr double EPSILON = 1e-12;
// The penalty counts distances in pawns.
constexpr double PENALTY_SCALE = 100.0;
// The share of a pass that goes to the linear model, for the progress line.
constexpr double MODEL_SHARE = 0.9;

using Gradient = std::array<double, FIT_PARAMETER_COUNT>;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double logistic(double k, double whiteScore) {
    return 1.0 / (1.0 + std::exp(-k * whiteScore * LN10_OVER_400));
}

// The per-block sums added up in block order.
double sumInOrder(const std::vector<double>& parts) {
    // Floating-point sums depend on their order. Adding by block rather than as threads finish
    // gives the same total for any number of threads.
    double sum = 0.0;
    for (const double part : parts) sum += part;
    return sum;
}

// The last block may be short: with blocks of 4 and 10 positions, block 2 ends at 10, not at 12.
std::size_t blockEnd(std::size_t block, std::size_t size) {
    return std::min(size, (block + 1) * POSITION_BLOCK);
}

// The integer vector of real-valued parameters: the fitted ones rounded into
// their ranges, the others as in `base`.
EvaluationParameters weightsOf(const FitVector& values, const EvaluationParameters& base,
                               const std::vector<int>& fitted) {
    // Parameters that are not fitted keep the value in `base`, whatever `values` holds for them.
    EvaluationParameters weights = base;
    for (const int index : fitted) setFitParameter(weights, index, values[index]);
    return weights;
}

// The gradient of the mean squared error of the model at x.
Gradient modelGradient(const LinearModel& model, const std::vector<TrainingPosition>& positions,
                       const FitVector& x, double k, int threads) {
    // Each block adds into a gradient of its own, so the threads need no lock.
    std::vector<Gradient> parts(model.blocks.size(), Gradient{});
    forEachBlock(model.blocks.size(), threads, [&](std::size_t b, int) {
        const LinearModel::Block& block = model.blocks[b];
        Gradient& part = parts[b];
        // The model numbers positions within a block while `positions` is numbered throughout. The
        // model must therefore come from these same positions in the same order.
        const std::size_t first = b * POSITION_BLOCK;
        for (std::size_t p = 0; p + first < blockEnd(b, positions.size()); ++p) {
            const double predicted = logistic(k, model.evaluate(block, p, x.data()));
            // The chain rule on (predicted - result) squared, without the coefficient. For a won
            // game predicted at 0.5 it is 2 * -0.5 * 0.25 = -0.25, times K and the scale:
            // negative, so the descent raises the score.
            const double factor = 2.0 * (predicted - positions[first + p].result) * predicted *
                                  (1.0 - predicted) * k * LN10_OVER_400;
            // The entries of position p run from starts[p] up to starts[p + 1], so only parameters
            // listed for it cost time.
            for (std::uint32_t e = block.starts[p]; e < block.starts[p + 1]; ++e) {
                part[block.entries[e].index] += factor * block.entries[e].coefficient;
            }
        }
    });
    Gradient gradient{};
    for (const Gradient& part : parts) {
        for (int i = 0; i < FIT_PARAMETER_COUNT; ++i) gradient[i] += part[i];
    }
    // Without positions this divides by 1 and the gradient stays zero instead of becoming NaN.
    const double count = static_cast<double>(std::max<std::size_t>(positions.size(), 1));
    for (double& g : gradient) g /= count;
    return gradient;
}

// One step of Adam over the fitted parameters, each kept within its range.
void adamStep(FitState& state, const Gradient& gradient, const std::vector<int>& fitted,
              const FitOptions& options) {
    const double rate = options.rate;
    // Raised before use, since t = 0 would make both corrections zero. At t = 1 they undo the
    // factors 0.1 and 0.001, so m is g and v is g squared, and the first step moves a parameter by
    // about `rate` whatever the gradient's size.
    ++state.steps;
    const double t = static_cast<double>(state.steps);
    const double firstCorrection = 1.0 - std::pow(BETA1, t);
    const double secondCorrection = 1.0 - std::pow(BETA2, t);
    for (const int i : fitted) {
        const double g = gradient[i];
        state.firstMoment[i] = BETA1 * state.firstMoment[i] + (1.0 - BETA1) * g;
        state.secondMoment[i] = BETA2 * state.secondMoment[i] + (1.0 - BETA2) * g * g;
        const double m = state.firstMoment[i] / firstCorrection;
        const double v = state.secondMoment[i] / secondCorrection;
        const ParameterRange range = options.rangeOf(i);
        // Clamped after each step, so the next gradient is taken at a value within the range. The
        // moments are not reset at a bound.
        state.values[i] =
            std::clamp(state.values[i] - rate * m / (std::sqrt(v) + EPSILON),
                       static_cast<double>(range.lowest), static_cast<double>(range.highest));
    }
}

// The error that ranks the passes: held out where there is any.
double rankingError(const FitErrors& errors, bool heldOut) {
    return heldOut ? errors.heldOut : errors.training;
}

}  // namespace

double predictedScore(double k, int whiteEvaluation) {
    return logistic(k, whiteEvaluation);
}

// The rest of this pass plus the passes after it, at the mean time of the finished ones. If passes
// 1 and 2 took 10 and 14 seconds and pass 3 of 5 has run for 4, that is 12 - 4 + 2 * 12 = 32.
// Stopping early for lack of progress is not foreseen.
double fitSecondsLeft(const FitState& state, int maxPasses, const FitProgress& at,
                      double passTaken) {
    double sum = 0.0;
    int timed = 0;
    for (const FitPass& pass : state.passes) {
        // Pass 0 is only the start and has no time. The current pass is left out because runPass
        // has already stored it when it reports 1.0.
        if (pass.pass == 0 || pass.pass >= at.pass) continue;
        sum += pass.seconds;
        ++timed;
    }
    double perPass = timed > 0 ? sum / timed : 0.0;
    // During the first pass the only measure is its own pace: 3 seconds for a done share of 0.25
    // makes 12 per pass. Before any progress the estimate is 0.
    if (timed == 0 && at.passDone > 0) perPass = passTaken / at.passDone;
    return std::max(perPass - passTaken, 0.0) + perPass * std::max(maxPasses - at.pass, 0);
}

ParameterRange FitOptions::rangeOf(int index) const {
    // The first entry for an index wins; a later one for the same index has no effect.
    for (const auto& [bounded, range] : bounds) {
        if (bounded == index) return range;
    }
    return fitParameterRange(index);
}

// A parameter is left out if its group is switched off or it is frozen itself. The indices come
// out in ascending order without repeats, even if `frozen` names one twice.
std::vector<int> fittedParameters(const FitOptions& options) {
    std::vector<int> fitted;
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        if ((isPieceValue(index) && !options.pieceValues) ||
            (isExtraTermIndex(index) && !options.extraTerms) ||
            std::find(options.frozen.begin(), options.frozen.end(), index) != options.frozen.end())
            continue;
        fitted.push_back(index);
    }
    return fitted;
}

Fitter::Fitter(const std::vector<TrainingPosition>& training,
               const std::vector<TrainingPosition>& heldOut, int threads)
    : training_(training), heldOut_(heldOut) {
    // At least one board, even for a thread count of zero or less. The number of boards then
    // serves as the thread count of the evaluations.
    for (int t = 0; t < std::max(threads, 1); ++t) boards_.push_back(std::make_unique<Board>());
}

Fitter::Fitter(const std::vector<TrainingPosition>& training, int threads)
    : Fitter(training, none_, threads) {}

Fitter::~Fitter() = default;

double Fitter::meanSquaredError(const std::vector<TrainingPosition>& positions,
                                const EvaluationParameters& weights, double k) const {
    // An empty set has an error of 0 rather than 0 / 0, which is why rankingError needs to be told
    // whether there is a held-out set.
    if (positions.empty()) return 0.0;
    std::vector<double> parts(blocksOf(positions.size()), 0.0);
    forEachBlock(parts.size(), static_cast<int>(boards_.size()), [&](std::size_t b, int thread) {
        // An evaluation of this block's own: its pawn table is filled as it goes. No score
        // cache, which goes by the position key that a loaded board does not keep.
        const Evaluation evaluation{weights, PAWN_TABLE_ENTRIES / 4, 0};
        Board& board = *boards_[static_cast<std::size_t>(thread)];
        for (std::size_t i = b * POSITION_BLOCK; i < blockEnd(b, positions.size()); ++i) {
            const double error =
                positions[i].result -
                predictedScore(k, whiteEvaluation(evaluation, positions[i], board));
            parts[b] += error * error;
        }
    });
    return sumInOrder(parts) / static_cast<double>(positions.size());
}

FitErrors Fitter::errors(const EvaluationParameters& weights, double k) const {
    return {meanSquaredError(training_, weights, k), meanSquaredError(heldOut_, weights, k)};
}

// Looks at the training positions only, so the held-out error stays a test of K as well as of the
// weights.
double Fitter::fitK(const EvaluationParameters& weights, double lowest, double highest) const {
    // The scores once; each K then costs only the logistic curve.
    std::vector<int> scores(training_.size());
    // Each block writes its own stretch of `scores`, so the threads do not meet.
    forEachBlock(blocksOf(training_.size()), static_cast<int>(boards_.size()),
                 [&](std::size_t b, int thread) {
                     const Evaluation evaluation{weights, PAWN_TABLE_ENTRIES / 4, 0};
                     Board& board = *boards_[static_cast<std::size_t>(thread)];
                     for (std::size_t i = b * POSITION_BLOCK; i < blockEnd(b, training_.size());
                          ++i) {
                         scores[i] = whiteEvaluation(evaluation, training_[i], board);
                     }
                 });
    // The sum is enough for the search, as dividing by a fixed count would not move the minimum.
    const auto error = [&](double k) {
        double sum = 0.0;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const double difference = training_[i].result - predictedScore(k, scores[i]);
            sum += difference * difference;
        }
        return sum;
    };
    // Golden-section search: the error is one-dimensional and unimodal in K.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    // The two inner points are placed so that one can be used again: from 0 to 1 they are 0.382
    // and 0.618, and after cutting to 0 to 0.618 the old 0.382 is the new upper point. Only one
    // new error is computed per iteration.
    double a = lowest;
    double b = highest;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double errorC = error(c);
    double errorD = error(d);
    for (int i = 0; i < K_ITERATIONS; ++i) {
        // A tie drops the lower part. With no training positions all errors are equal, and the
        // result ends up close to `highest`.
        if (errorC < errorD) {
            b = d;
            d = c;
            errorD = errorC;
            c = b - ratio * (b - a);
            errorC = error(c);
        } else {
            a = c;
            c = d;
            errorC = errorD;
            d = a + ratio * (b - a);
            errorD = error(d);
        }
    }
    return (a + b) / 2.0;
}

// Gives the state that runPass needs: it reads the first and the last entry of `passes`, so an
// empty list would be undefined there.
FitState Fitter::start(const EvaluationParameters& weights) const {
    FitState state;
    state.k = fitK(weights);
    state.values = fitVectorOf(weights);
    state.passes.push_back({0, errors(weights, state.k), state.k, 0.0, weights});
    return state;
}

void Fitter::runPass(FitState& state, const FitOptions& options,
                     const std::function<void(const FitProgress&)>& onProgress) const {
    if (state.finished) return;
    const auto started = std::chrono::steady_clock::now();
    // Numbered from the last stored pass, so a state read from a checkpoint goes on where it
    // stopped.
    const int pass = state.passes.back().pass + 1;
    const auto progress = [&](double done) {
        if (onProgress) onProgress({pass, done});
    };
    const std::vector<int> fitted = fittedParameters(options);
    // Taken from the start and not from the last pass, so parameters that are not fitted keep
    // their starting values throughout.
    const EvaluationParameters& base = state.passes.front().weights;
    // Rounded for the evaluation only. state.values keeps its fractions, so movements too small to
    // change an integer in one pass add up over several.
    const EvaluationParameters current = weightsOf(state.values, base, fitted);
    const LinearModel model =
        linearize(training_, current, fitted, boards_, [&](std::size_t done, std::size_t total) {
            progress(MODEL_SHARE * static_cast<double>(done) / static_cast<double>(total));
        });
    // The penalty pulls towards the default parameters, which need not be the weights the fit
    // started from.
    const EvaluationParameters defaults;
    for (int step = 0; step < options.stepsPerPass; ++step) {
        Gradient gradient = modelGradient(model, training_, state.values, state.k,
                                          static_cast<int>(boards_.size()));
        for (const int i : fitted) {
            // The derivative of penalty * distance squared, with the distance in pawns. A value of
            // 150 with a default of 100 has distance 0.5 and adds penalty * 2 * 0.5 / 100, or 0.01
            // * penalty.
            const double distance = (state.values[i] - fitParameter(defaults, i)) / PENALTY_SCALE;
            gradient[i] += options.penalty * 2.0 * distance / PENALTY_SCALE;
        }
        adamStep(state, gradient, fitted, options);
    }
    progress(MODEL_SHARE);
    const EvaluationParameters weights = weightsOf(state.values, base, fitted);
    // K follows the weights' scale, within a bracket around the last. With the piece
    // values free, K and the scale of all values are one freedom: K stays as the start
    // weights gave it, so that a centipawn keeps its size.
    if (!options.pieceValues) state.k = fitK(weights, state.k / 1.5, state.k * 1.5);
    // The initialisers run from left to right, so the stored seconds include measuring the errors.
    state.passes.push_back(
        {pass, errors(weights, state.k), state.k, secondsSince(started), weights});
    progress(1.0);

    const bool heldOut = !heldOut_.empty();
    // Only a strictly smaller error makes a new best. On a tie the earlier pass stays and the wait
    // counted by `patience` goes on.
    if (rankingError(state.passes.back().errors, heldOut) <
        rankingError(state.best().errors, heldOut)) {
        state.bestPass = pass;
    }
    // With the best at pass 4 and a patience of 3, the fit ends after pass 7 unless 5, 6 or 7 does
    // better.
    state.finished = pass >= options.maxPasses || pass - state.bestPass >= options.patience;
}

FitState Fitter::fit(const EvaluationParameters& start, const FitOptions& options) const {
    FitState state = this->start(start);
    // With no passes allowed the result is the start alone, its K fitted and its errors measured.
    state.finished = options.maxPasses <= 0;
    while (!state.finished) runPass(state, options);
    return state;
}

}  // namespace tarn
