#pragma once

#include "board/move.h"

namespace tarn {

class Engine;

// What think is given for one move: milliseconds and the deepest iteration.
// The console, the XBoard mode and the test and evolution tools think within
// these; chooseMove's MoveLimits come down to them, the hard limit as the time.
struct SearchLimits {
    int timeLimit = 0;
    int depthLimit = 0;
    friend bool operator==(const SearchLimits&, const SearchLimits&) = default;
};

// The one entry into the search: the best move for the side to move on the
// engine's board, not made. Sets the engine's depth, maxPly and gameState.
Move think(Engine& engine, int timeLimit, int depthLimit);

}  // namespace tarn
