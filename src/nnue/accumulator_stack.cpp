/*
 * Keeps the network's sums along a search line, putting off the arithmetic until a score is
 * wanted. Pushes record only piece changes and mark the entry stale; evaluate goes through
 * current, which replays those changes forward from the nearest computed entry. A reset must come
 * before the first evaluation.
 */
#include "nnue/accumulator_stack.h"

#include <bit>

namespace tarn::nnue {

AccumulatorStack::AccumulatorStack(const NetworkEvaluator& evaluator, int plies)
    : evaluator_(evaluator) {
    entries_.reserve(static_cast<std::size_t>(plies) + 1);
    for (int i = 0; i <= plies; ++i) entries_.emplace_back(evaluator.network().hidden);
}

void AccumulatorStack::reset(const Board& board) {
    top_ = 0;
    evaluator_.refresh(board, entries_[0].accumulator);
    entries_[0].computed = true;
}

AccumulatorStack::Entry& AccumulatorStack::pushEntry() {
    ++top_;
    if (top_ == entries_.size()) entries_.emplace_back(evaluator_.network().hidden);
    Entry& entry = entries_[top_];
    // The slot may still hold the sums of a line popped earlier.
    entry.computed = false;
    return entry;
}

void AccumulatorStack::push(const Move& move) {
    pushEntry().changes = changesOf(move);
}

void AccumulatorStack::pushNullMove() {
    pushEntry().changes = PieceChanges{};
}

const Accumulator& AccumulatorStack::current() {
    // The walk back stops at entry 0 at the latest, which reset computes.
    std::size_t from = top_;
    while (!entries_[from].computed) --from;
    for (std::size_t at = from + 1; at <= top_; ++at) {
        evaluator_.update(entries_[at - 1].accumulator, entries_[at].changes,
                          entries_[at].accumulator);
        entries_[at].computed = true;
    }
    return entries_[top_].accumulator;
}

int AccumulatorStack::evaluate(const Board& board) {
    return evaluator_.evaluate(current(), board.sideToMove, std::popcount(board.occupied()));
}

}  // namespace tarn::nnue
