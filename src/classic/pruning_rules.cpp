#include "classic/pruning_rules.h"

#include <algorithm>

#include "classic/move_ordering.h"

namespace tarn {

namespace {
constexpr int NULL_MOVE_MATERIAL = 1000;

const UndoEntry& entryAt(const Board& board, int index) {
    return board.undoStack[static_cast<std::size_t>(index)];
}
}  // namespace

// Counted from the board's square sets, not by a scan of the 64 squares.
int nonPawnMaterialOf(const Board& board, int colour, const std::int32_t pieceValues[6]) {
    int material = 0;
    for (int piece = KNIGHT; piece <= KING; ++piece) {
        material += countOf(board.pieceSets[colour][piece]) * pieceValues[piece];
    }
    return material;
}

// Never at the first two plies, in check, twice in a row or with little material.
bool nullMoveAllowed(const Board& board, int ply, bool inCheck, int material) {
    if (ply < 2 || inCheck || material <= NULL_MOVE_MATERIAL) return false;
    return board.undoCount == 0 || !entryAt(board, board.undoCount - 1).nullMove;
}

int nullMoveDepth(int depth) {
    if (depth > 5) return depth - 4;
    if (depth >= 4) return depth - 3;
    return 0;
}

int extension(const Board& board, const Move& move, int ply, int iterationDepth, bool inCheck,
              bool threat, int moveCount, const std::int32_t pieceValues[6]) {
    // Nothing beyond ply 2 to the power of the iteration depth: chains of checks
    // and threats could otherwise carry the first, shallow iterations far out,
    // and they are there to give a move and an order quickly. From iteration 7
    // the bound (128) lies beyond every ply (never past 99).
    if (iterationDepth < 7 && ply > (1 << std::max(iterationDepth, 0))) return 0;
    bool extend = inCheck || reachesSeventh(move) || threat;
    if (!extend && board.undoCount >= 2) {
        const Move& before = entryAt(board, board.undoCount - 2).move;
        extend = before.isCapture && before.to == move.to && before.capturedPiece != PAWN &&
                 pieceValues[before.capturedPiece] == pieceValues[before.piece];
    }
    return (extend ? 1 : 0) + (moveCount == 1 ? 1 : 0);
}

}  // namespace tarn
