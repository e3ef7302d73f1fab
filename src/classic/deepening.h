#pragma once

#include <iosfwd>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

class Search;

// What one iterative deepening found.
struct DeepeningResult {
    Move move;
    int depth = 0;
    int maxPly = 0;
    // The clock or a stop cut the last search short: the move is the last finished one's.
    bool aborted = false;
};

// The classic search's iterative deepening with aspiration windows, on the board,
// which is left as it was: the best move for the side to move, not made. Thinking lines go to
// thinking unless it is null.
DeepeningResult deepen(Search& search, Board& board, int timeLimit, int depthLimit,
                       std::ostream* thinking);

}  // namespace tarn
