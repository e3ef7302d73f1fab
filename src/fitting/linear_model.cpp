#include "fitting/linear_model.h"

#include <algorithm>
#include <atomic>

#include "eval/evaluation.h"
#include "fitting/parallel_blocks.h"

namespace tarn {

namespace {

// How far a parameter is moved to see its coefficient: far enough that the
// truncated terms change by whole centipawns, near enough for the scaled ones.
constexpr int PROBE = 8;
// Each probing evaluation keeps a small pawn table: a block's positions come
// from a few games and share their pawns.
constexpr std::size_t PROBE_PAWN_ENTRIES = 1024;

struct Probe {
    int index;
    double moved;  // how far the parameter moved
    std::unique_ptr<Evaluation> evaluation;
};

// One evaluation per fitted parameter, that parameter moved by PROBE within its range.
std::vector<Probe> probesAround(const EvaluationParameters& weights, const FittedSet& fitted) {
    std::vector<Probe> probes;
    for (const int index : fitted) {
        EvaluationParameters moved = weights;
        const std::int32_t value = fitParameter(weights, index);
        const bool atTop = value + PROBE > fitParameterRange(index).highest;
        setFitParameter(moved, index, value + (atTop ? -PROBE : PROBE));
        const double step = fitParameter(moved, index) - value;
        if (step == 0) continue;  // a range narrower than the probe; no such range
        probes.push_back({index, step, std::make_unique<Evaluation>(moved, PROBE_PAWN_ENTRIES, 0)});
    }
    return probes;
}

}  // namespace

int whiteEvaluation(const Evaluation& evaluation, const TrainingPosition& position, Board& board) {
    loadPosition(position, board);
    const int score = evaluation.evaluate(board);
    return position.sideToMove == WHITE ? score : -score;
}

double LinearModel::evaluate(const Block& block, std::size_t p, const double* x) const {
    double score = block.base[p];
    for (std::uint32_t e = block.starts[p]; e < block.starts[p + 1]; ++e) {
        score += block.entries[e].coefficient * x[block.entries[e].index];
    }
    return score;
}

LinearModel linearize(const std::vector<TrainingPosition>& positions,
                      const EvaluationParameters& weights, const FittedSet& fitted,
                      std::vector<std::unique_ptr<Board>>& boards,
                      const std::function<void(std::size_t, std::size_t)>& onBlock) {
    LinearModel model;
    const std::size_t blocks = blocksOf(positions.size());
    model.blocks.resize(blocks);
    std::atomic<std::size_t> done{0};
    forEachBlock(blocks, static_cast<int>(boards.size()), [&](std::size_t b, int thread) {
        // Built on each thread for its blocks: an evaluation is not shared between threads.
        const Evaluation evaluation{weights, PROBE_PAWN_ENTRIES, 0};
        std::vector<Probe> probes = probesAround(weights, fitted);
        Board& board = *boards[static_cast<std::size_t>(thread)];
        LinearModel::Block& block = model.blocks[b];
        const std::size_t first = b * POSITION_BLOCK;
        const std::size_t last = std::min(positions.size(), first + POSITION_BLOCK);
        block.starts.push_back(0);
        for (std::size_t i = first; i < last; ++i) {
            const TrainingPosition& position = positions[i];
            loadPosition(position, board);
            const int sign = position.sideToMove == WHITE ? 1 : -1;
            const int score = sign * evaluation.evaluate(board);
            double base = score;
            for (const Probe& probe : probes) {
                const int movedScore = sign * probe.evaluation->evaluate(board);
                if (movedScore == score) continue;
                const double coefficient = (movedScore - score) / probe.moved;
                block.entries.push_back(
                    {static_cast<std::uint8_t>(probe.index), static_cast<float>(coefficient)});
                base -= coefficient * fitParameter(weights, probe.index);
            }
            block.base.push_back(static_cast<float>(base));
            block.starts.push_back(static_cast<std::uint32_t>(block.entries.size()));
        }
        const std::size_t finished = ++done;
        if (thread == 0) onBlock(finished, blocks);
    });
    return model;
}

}  // namespace tarn
