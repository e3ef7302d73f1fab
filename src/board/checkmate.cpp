#include "board/checkmate.h"

#include <optional>

#include "board/legal_line.h"

namespace tarn {

bool isCheckmate(const Board& board) {
    const int side = board.sideToMove;
    return board.isAttacked(board.kingSquare[side], side) && board.generateMoves().empty();
}

bool checkmates(const Board& board, const Move& move) {
    const std::optional<Move> legal = findLegalMove(board, move);
    if (!legal) return false;
    // Made on a copy, so the caller's board and its history stay as they are.
    Board after = board;
    after.makeMove(*legal);
    return isCheckmate(after);
}

}  // namespace tarn
