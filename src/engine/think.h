#pragma once

#include "board/move.h"

namespace tarn {

class Engine;

// The one entry into the search: the best move for the side to move on the
// engine's board, not made. Sets the engine's depth, maxPly and gameState.
Move think(Engine& engine, int timeLimit, int depthLimit);

}  // namespace tarn
