#pragma once

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// Is the side to move in check with no legal move?
bool isCheckmate(const Board& board);

// Does `move`, a legal move of the board, checkmate? A move that is not legal
// here mates nothing.
bool checkmates(const Board& board, const Move& move);

}  // namespace tarn
