#pragma once

#include "board/board.h"
#include "nnue/accumulator.h"
#include "nnue/kernels.h"
#include "nnue/network.h"
#include "nnue/piece_changes.h"

namespace tarn::nnue {

// Runs a network it does not own (shared read-only by every search) with one set
// of kernels.
class NetworkEvaluator {
  public:
    explicit NetworkEvaluator(const Network& network, const Kernels& kernels = fastestKernels())
        : network_(&network), kernels_(&kernels) {}

    const Network& network() const { return *network_; }
    const Kernels& kernels() const { return *kernels_; }

    // Both sides' sums from the board's pieces.
    void refresh(const Board& board, Accumulator& accumulator) const;
    // The child's sums from its parent's and the move's changes.
    void update(const Accumulator& parent, const PieceChanges& changes, Accumulator& child) const;
    // Centipawns for the side to move.
    int evaluate(const Accumulator& accumulator, int sideToMove, int pieceCount) const;
    // The reference: a full refresh, then the output.
    int evaluate(const Board& board) const;

  private:
    const Network* network_;
    const Kernels* kernels_;
};

}  // namespace tarn::nnue
