#include "shell/computer_move.h"

#include "engine/engine.h"
#include "engine/think.h"

namespace tarn {

Move thinkLegalMove(Engine& engine, const SearchLimits& limits) {
    Board& board = *engine.board;
    const Move move = think(engine, limits.timeLimit, limits.depthLimit);
    if (isLegalMove(board, move)) return move;
    const MoveList moves = board.generateMoves();
    return moves.empty() ? Move{} : moves[0];
}

}  // namespace tarn
