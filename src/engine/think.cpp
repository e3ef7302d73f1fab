#include "engine/think.h"

#include "classic/deepening.h"
#include "engine/engine.h"
#include "engine/game_end.h"

namespace tarn {

Move think(Engine& engine, int timeLimit, int depthLimit) {
    std::ostream* thinking = engine.post ? engine.output : nullptr;
    Board& board = *engine.board;
    const DeepeningResult result = deepen(*engine.search, board, timeLimit, depthLimit, thinking);
    engine.depth = result.depth;
    engine.maxPly = result.maxPly;
    // A think that the clock or a stop cut short leaves the game state as the last
    // finished one left it, unless mate or stalemate stands on the board.
    if (!result.aborted || board.generateMoves().empty())
        engine.gameState = gameStateAfter(board, result.move);
    return result.move;
}

}  // namespace tarn
