#pragma once

#include <vector>

#include "board/board.h"
#include "nnue/accumulator.h"
#include "nnue/network_evaluator.h"
#include "nnue/piece_changes.h"

namespace tarn::nnue {

// One accumulator per ply of a search line, pushed and popped with the moves.
// A child's sums are computed only when it is evaluated, from the nearest
// computed ancestor and the moves' changes, so that lines cut off before their
// evaluation cost nothing. Storage is made once; the line grows it only beyond
// the depth it was made for.
class AccumulatorStack {
  public:
    AccumulatorStack(const NetworkEvaluator& evaluator, int plies);

    const NetworkEvaluator& evaluator() const { return evaluator_; }

    // Starts a line at the board, refreshed in full.
    void reset(const Board& board);
    // Before the board makes the move (or the null move); pop after it unmakes it.
    void push(const Move& move);
    void pushNullMove();
    void pop() { --top_; }

    // The board's score for its side to move; the board stands at the top of the line.
    int evaluate(const Board& board);
    // The top's sums, brought up to date.
    const Accumulator& current();

  private:
    struct Entry {
        explicit Entry(int hidden) : accumulator(hidden) {}
        Accumulator accumulator;
        PieceChanges changes;
        bool computed = false;
    };
    Entry& pushEntry();

    NetworkEvaluator evaluator_;
    std::vector<Entry> entries_;
    std::size_t top_ = 0;
};

}  // namespace tarn::nnue
