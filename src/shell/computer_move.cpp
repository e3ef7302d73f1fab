#include "shell/computer_move.h"

#include "engine/engine.h"
#include "engine/think.h"

namespace tarn {

bool isLegalMove(const Board& board, const Move& move) {
    for (const Move& legal : board.generateMoves())
        if (legal.from == move.from && legal.to == move.to &&
            legal.promotionPiece == move.promotionPiece && legal.isPromotion == move.isPromotion)
            return true;
    return false;
}

Move thinkLegalMove(Engine& engine, const SearchLimits& limits) {
    Board& board = *engine.board;
    const Move move = think(engine, limits.timeLimit, limits.depthLimit);
    if (move.isEmpty() || isLegalMove(board, move)) return move;
    const MoveList moves = board.generateMoves();
    return moves.empty() ? Move{} : moves[0];
}

}  // namespace tarn
