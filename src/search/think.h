#pragma once

#include <iosfwd>
#include <optional>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

class Search;

// What one iterative deepening found. An aborted deepening decides no game state.
struct ThinkResult {
    Move move;
    int depth = 0;
    int maxPly = 0;
    std::optional<int> gameState;
};

// Iterative deepening on the board, which is left as it was: the best move for
// the side to move, not made. Thinking lines go to thinking unless it is null.
ThinkResult think(Search& search, Board& board, int timeLimit, int depthLimit,
                  std::ostream* thinking);

}  // namespace tarn
