#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/board.h"
#include "eval/evaluation.h"
#include "fitting/training_positions.h"
#include "weights/fit_parameters.h"

namespace tarn {

// The evaluation of each position for White, taken as linear in the fitted
// parameters around one vector: eval(x) ~ base + sum of coefficient[i] * x[i].
// The evaluation is nearly linear in them (the king's pawn shield is scaled by
// material, and some terms are halved and truncated), so the model serves the
// gradient only; errors are always taken with the real evaluation.
class LinearModel {
  public:
    // One block of positions (see parallel_blocks.h): the entries of position
    // p are entries[starts[p]] up to entries[starts[p + 1]].
    struct Entry {
        std::uint8_t index;
        float coefficient;
    };
    struct Block {
        std::vector<float> base;
        std::vector<std::uint32_t> starts;
        std::vector<Entry> entries;
    };

    std::vector<Block> blocks;

    // White's evaluation of position p of block b at x.
    double evaluate(const Block& block, std::size_t p, const double* x) const;
};

// Which fitted parameters a model follows.
using FittedSet = std::vector<int>;

// The model of the positions around `weights`: each coefficient from the real
// evaluation with that one parameter moved a few centipawns (down instead of
// up at the top of its range). `boards` holds one board per thread;
// onBlock(done, total) is called on the calling thread as blocks finish.
LinearModel linearize(const std::vector<TrainingPosition>& positions,
                      const EvaluationParameters& weights, const FittedSet& fitted,
                      std::vector<std::unique_ptr<Board>>& boards,
                      const std::function<void(std::size_t, std::size_t)>& onBlock);

// White's evaluation of the position with the weights, on the given board.
int whiteEvaluation(const Evaluation& evaluation, const TrainingPosition& position, Board& board);

}  // namespace tarn
