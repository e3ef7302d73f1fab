#pragma once

#include <iosfwd>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

class Search;

// What one iterative deepening found.
struct ThinkResult {
    Move move;
    int depth = 0;
    int maxPly = 0;
    // The clock or a stop cut the last search short: the move is the last finished one's.
    bool aborted = false;
};

// Iterative deepening on the board, which is left as it was: the best move for
// the side to move, not made. Thinking lines go to thinking unless it is null.
ThinkResult think(Search& search, Board& board, int timeLimit, int depthLimit,
                  std::ostream* thinking);

}  // namespace tarn
