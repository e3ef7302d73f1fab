/*
 * Lists the pieces a move lifts and sets down, reading the move alone, so that NetworkEvaluator
 * can update its sums without the board.
 */
#include "nnue/piece_changes.h"

#include "board/types.h"

namespace tarn::nnue {

PieceChanges changesOf(const Move& move) {
    PieceChanges changes;
    const int colour = move.colour;
    changes.remove(colour, move.piece, move.from);
    changes.add(colour, move.isPromotion ? move.promotionPiece : move.piece, move.to);
    if (move.targetColour != EMPTY) {
        changes.remove(move.targetColour, move.capturedPiece, move.to);
    } else if (move.isEnPassant()) {
        // The victim stands beside the starting square: for e5 to d6 it is removed from d5.
        changes.remove(1 - colour, PAWN, makeSquare(fileOf(move.to), rankOf(move.from)));
    }
    if (move.castle) {
        // The rook goes from h to f or from a to d, on the first rank for White and the eighth for
        // Black.
        const int base = colour == WHITE ? 0 : 56;
        const bool kingSide = move.castle == CASTLE_KING_SIDE;
        changes.remove(colour, ROOK, base + (kingSide ? 7 : 0));
        changes.add(colour, ROOK, base + (kingSide ? 5 : 3));
    }
    return changes;
}

}  // namespace tarn::nnue
