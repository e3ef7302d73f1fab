#include "search/think.h"

#include "shell/engine.h"

namespace tarn {

// Placeholder until the search lands: the first legal move.
Move think(Engine& engine, int /*timeLimit*/, int /*depthLimit*/) {
    const MoveList list = engine.board->generateMoves();
    engine.depth = 0;
    engine.maxPly = 0;
    return list.empty() ? Move{} : list[0];
}

}  // namespace tarn
