#include "engine/think.h"

#include "engine/engine.h"
#include "search/think.h"

namespace tarn {

Move think(Engine& engine, int timeLimit, int depthLimit) {
    std::ostream* thinking = engine.post ? engine.output : nullptr;
    const ThinkResult result =
        think(*engine.search, *engine.board, timeLimit, depthLimit, thinking);
    engine.depth = result.depth;
    engine.maxPly = result.maxPly;
    // An aborted think leaves the game state as the last finished one left it.
    if (result.gameState) engine.gameState = *result.gameState;
    return result.move;
}

}  // namespace tarn
