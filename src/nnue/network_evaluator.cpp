/*
 * Turns a position into a score in two stages: hidden sums for each perspective, then one output
 * from both. refresh builds the sums from the biases and a row per piece, while update derives a
 * child's sums from its parent's by the few rows a move changes. Because the int16 additions wrap,
 * their order does not matter and both routes reach the same sums. The accumulator must be filled
 * by one of them before evaluate reads it.
 */
#include "nnue/network_evaluator.h"

#include <bit>

#include "nnue/features.h"

namespace tarn::nnue {

void NetworkEvaluator::refresh(const Board& board, Accumulator& accumulator) const {
    const Network& net = *network_;
    for (int perspective = WHITE; perspective <= BLACK; ++perspective) {
        // A set-up board may hold more than 32 pieces.
        const std::int16_t* rows[64];
        int count = 0;
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            for (int piece = PAWN; piece <= KING; ++piece) {
                // Each turn takes the lowest set bit as a square and set &= set - 1 clears it, so
                // the loop ends when the set is empty.
                for (SquareSet set = board.pieceSets[colour][piece]; set; set &= set - 1) {
                    const int square = std::countr_zero(set);
                    rows[count++] = net.inputRow(featureIndex(perspective, colour, piece, square));
                }
            }
        }
        // Starting from the biases overwrites whatever the accumulator held.
        kernels_->update(accumulator.side(perspective), net.hiddenBiases.data(), rows, count,
                         nullptr, 0, net.hidden);
    }
}

void NetworkEvaluator::update(const Accumulator& parent, const PieceChanges& changes,
                              Accumulator& child) const {
    const Network& net = *network_;
    for (int perspective = WHITE; perspective <= BLACK; ++perspective) {
        const std::int16_t* added[2];
        const std::int16_t* removed[2];
        // A piece has a different feature index in each perspective, so the rows are looked up
        // again for each side.
        for (int k = 0; k < changes.addedCount; ++k) {
            const PlacedPiece& p = changes.added[k];
            added[k] = net.inputRow(featureIndex(perspective, p.colour, p.piece, p.square));
        }
        for (int k = 0; k < changes.removedCount; ++k) {
            const PlacedPiece& p = changes.removed[k];
            removed[k] = net.inputRow(featureIndex(perspective, p.colour, p.piece, p.square));
        }
        kernels_->update(child.side(perspective), parent.side(perspective), added,
                         changes.addedCount, removed, changes.removedCount, net.hidden);
    }
}

int NetworkEvaluator::evaluate(const Accumulator& accumulator, int sideToMove,
                               int pieceCount) const {
    const Network& net = *network_;
    // With 8 buckets, 32 pieces give (32 - 2) * 8 / 32 = 7 and two bare kings give 0.
    const int bucket = outputBucket(net.buckets, pieceCount);
    const std::int16_t* weights = net.outputRow(bucket);
    // The side to move must come first, as its weights fill the first half of the row.
    const std::int64_t sum =
        kernels_->activatedDot(accumulator.side(sideToMove), weights, net.hidden) +
        kernels_->activatedDot(accumulator.side(1 - sideToMove), weights + net.hidden, net.hidden);
    // The sum carries QA twice and QB once; dividing by QA brings it to the scale of the bias.
    // With a zero bias, a sum of 4161600 gives 16320, and 16320 * 400 / (255 * 64) is 400
    // centipawns.
    const std::int64_t output = sum / QA + net.outputBiases[static_cast<std::size_t>(bucket)];
    return static_cast<int>(output * SCALE / (QA * QB));
}

int NetworkEvaluator::evaluate(const Board& board) const {
    Accumulator accumulator(network_->hidden);
    refresh(board, accumulator);
    return evaluate(accumulator, board.sideToMove, std::popcount(board.occupied()));
}

}  // namespace tarn::nnue
