#pragma once

#include "board/board.h"
#include "board/square_sets.h"

namespace tarn {

// How often the position before the last ply occurs on the undo stack, that
// ply's own entry included; 0 on an empty stack.
int repetitionCount(const Board& board);

// Has the position with this key occurred since the last pawn move,
// castling or null move? Both searches score such a repetition as a draw.
bool isRepetition(const Board& board, std::uint64_t key);

// What an interface checks before it accepts a draw claim: has the position on
// the board (side to move included) stood there three times?
bool isThreefoldRepetition(const Board& board);

// Plies after which the fifty-move rule draws: fifty moves of each side.
inline constexpr int FIFTY_MOVE_PLIES = 100;

// Plies on the undo stack since the last capture or pawn move, the count the
// fifty-move rule reads. Null moves count as plies; a stand-in for an unknown
// earlier ply counts as what its move says it was.
int pliesSinceCaptureOrPawnMove(const Board& board);

// Does the ply made from a position restart the fifty-move count?
inline bool restartsFiftyMoveCount(const UndoEntry& entry) {
    return !entry.nullMove && (entry.move.piece == PAWN || entry.move.isCapture);
}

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
