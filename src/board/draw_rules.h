#pragma once

#include "board/board.h"
#include "board/square_sets.h"

namespace tarn {

// Neither side can mate: bare kings, or one knight or bishop beside them.
// Inline: the modern search asks it at every node.
inline bool insufficientMaterial(const Board& board) {
    for (int side = WHITE; side <= BLACK; ++side)
        if ((board.pieceSets[side][PAWN] | board.pieceSets[side][ROOK] |
             board.pieceSets[side][QUEEN]) != 0)
            return false;
    const SquareSet minors = board.pieceSets[WHITE][KNIGHT] | board.pieceSets[WHITE][BISHOP] |
                             board.pieceSets[BLACK][KNIGHT] | board.pieceSets[BLACK][BISHOP];
    return countOf(minors) <= 1;
}

}  // namespace tarn
