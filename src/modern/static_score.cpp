#include "eval/known_draws.h"
#include "modern/search_state.h"

namespace tarn {

void ModernSearch::State::useNetwork(std::shared_ptr<const nnue::Network> played) {
    network = std::move(played);
    accumulators.reset();
    // Made once here, so that no node of a think allocates.
    if (network) accumulators.emplace(nnue::NetworkEvaluator(*network), MODERN_MAX_PLY + 4);
}

int ModernSearch::State::staticScore() {
    if (!accumulators) return evaluation.evaluateCached(*board);
    // Whatever the network learnt, the endings known to be drawn score as draws.
    return scaledByKnownDraws(*board, accumulators->evaluate(*board));
}

void ModernSearch::State::makeMove(const Move& move) {
    if (accumulators) accumulators->push(move);
    board->makeMove(move);
}

void ModernSearch::State::makeNullMove() {
    if (accumulators) accumulators->pushNullMove();
    board->makeNullMove();
}

void ModernSearch::State::unmakeMove() {
    board->unmakeMove();
    if (accumulators) accumulators->pop();
}

}  // namespace tarn
