/*
 * Fits the evaluation's weights to game results by a coordinate search on the mean squared error.
 * The fit finds the scale K for the starting weights, then tries each weight up and down, refits K
 * after the pass and halves the step once a pass moves no weight. A trial costs a full run over
 * the positions, shared out among threads with a board and an evaluation of their own. The boards
 * are reused from call to call, so one fitter must not serve two calls at once.
 */
#include "tuning/fitting.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "eval/evaluation.h"

namespace tarn {

namespace {

constexpr double LN10_OVER_400 = 2.302585092994046 / 400.0;
constexpr int K_ITERATIONS = 40;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The sum of squared errors over positions [begin, end).
double squaredErrors(const std::vector<TrainingPosition>& positions, std::size_t begin,
                     std::size_t end, const EvaluationParameters& weights, double k, Board& board) {
    // An evaluation of this thread's own: its pawn table is filled as it goes. No score
    // cache, which goes by the position key that a loaded board does not keep.
    const Evaluation evaluation{weights, PAWN_TABLE_ENTRIES, 0};
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const TrainingPosition& position = positions[i];
        loadPosition(position, board);
        const int score = evaluation.evaluate(board);
        // The score counts for the side to move but the result for White, so with Black to move 50
        // becomes -50.
        const int white = position.sideToMove == WHITE ? score : -score;
        const double error = position.result - predictedScore(k, white);
        sum += error * error;
    }
    return sum;
}

}  // namespace

double predictedScore(double k, int whiteEvaluation) {
    // An even evaluation gives 0.5; with k at 1, 400 gives 1 / (1 + 0.1), about 0.91.
    return 1.0 / (1.0 + std::exp(-k * whiteEvaluation * LN10_OVER_400));
}

// Keeps a reference to the positions, not a copy, so the caller's vector must outlive the fitter.
Fitter::Fitter(const std::vector<TrainingPosition>& positions, int threads)
    : positions_(positions) {
    for (int t = 0; t < std::max(threads, 1); ++t) boards_.push_back(std::make_unique<Board>());
}

Fitter::~Fitter() = default;

double Fitter::meanSquaredError(const EvaluationParameters& weights, double k) const {
    if (positions_.empty()) return 0.0;
    const std::size_t count = boards_.size();
    const std::size_t total = positions_.size();
    std::vector<double> sums(count, 0.0);
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < count; ++t) {
        threads.emplace_back([&, t] {
            // Neighbouring shares meet without gap or overlap: 10 positions on 3 threads split
            // into 0 to 3, 3 to 6 and 6 to 10, ends not included. Each thread writes its own slot
            // of sums, so no lock is needed.
            sums[t] = squaredErrors(positions_, total * t / count, total * (t + 1) / count, weights,
                                    k, *boards_[t]);
        });
    }
    sums[0] = squaredErrors(positions_, 0, total / count, weights, k, *boards_[0]);
    for (std::thread& thread : threads) thread.join();
    // Summed in thread order, so the error does not depend on which thread ends first.
    double sum = 0.0;
    for (const double part : sums) sum += part;
    return sum / static_cast<double>(total);
}

double Fitter::fitK(const EvaluationParameters& weights, double lowest, double highest) const {
    // Golden-section search: the error is one-dimensional and unimodal in K.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = lowest;
    double b = highest;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double errorC = meanSquaredError(weights, c);
    double errorD = meanSquaredError(weights, d);
    // Each round keeps about 0.618 of the interval and one of the two inner errors, so it costs
    // one new run; 40 rounds bring 0.1 to 4.0 down to about 2e-8.
    for (int i = 0; i < K_ITERATIONS; ++i) {
        if (errorC < errorD) {
            b = d;
            d = c;
            errorD = errorC;
            c = b - ratio * (b - a);
            errorC = meanSquaredError(weights, c);
        } else {
            a = c;
            c = d;
            errorC = errorD;
            d = a + ratio * (b - a);
            errorD = meanSquaredError(weights, d);
        }
    }
    return (a + b) / 2.0;
}

FitResult Fitter::fit(const EvaluationParameters& start, const FitOptions& options) const {
    const double k = fitK(start);
    FitResult result{start, k, k, 0.0, 0.0, {}};
    double best = meanSquaredError(start, result.k);
    result.errorBefore = best;
    int step = std::max(options.firstStep, 1);
    double lastPassSeconds = 0.0;
    for (int pass = 1; pass <= options.maxPasses; ++pass) {
        const auto passStart = std::chrono::steady_clock::now();
        int changed = 0;
        for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
            options.onProgress({pass, static_cast<int>(p), best, lastPassSeconds});
            for (const int delta : {step, -step}) {
                bool moved = false;
                // Keep going in a direction while it pays.
                for (;;) {
                    EvaluationParameters trial = result.weights;
                    trial.setParameter(p, result.weights.getParameter(p) + delta);
                    // The weight is already at its limit, and another run could not lower the
                    // error.
                    if (trial == result.weights) break;
                    const double error = meanSquaredError(trial, result.k);
                    if (error >= best) break;
                    best = error;
                    result.weights = trial;
                    moved = true;
                }
                if (moved) {
                    ++changed;
                    // Down is not tried once up has paid: unless a limit cut the last step short,
                    // it would go back to a value already found worse.
                    break;
                }
            }
        }
        // The new K only where it lowers the error: the section search ends within a tolerance.
        const double refitted = fitK(result.weights, result.k / 1.5, result.k * 1.5);
        if (const double error = meanSquaredError(result.weights, refitted); error < best) {
            result.k = refitted;
            best = error;
        }
        lastPassSeconds = secondsSince(passStart);
        result.passes.push_back({pass, step, best, result.k, changed, lastPassSeconds});
        options.onPass(result.passes.back());
        // From a first step of 4, idle passes lead to 2, then 1, and an idle pass at 1 ends the
        // fit; a better K alone does not count as a change.
        if (changed == 0) {
            if (step == 1) break;
            step /= 2;
        }
    }
    result.errorAfter = best;
    return result;
}

}  // namespace tarn
