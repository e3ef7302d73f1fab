#pragma once

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// How often the position before the last ply occurs on the undo stack, that
// ply's own entry included; 0 on an empty stack.
int repetitionCount(const Board& board);

// The game-state code for the move and score a finished deepening returned.
int gameStateAfter(const Board& board, const Move& result);

}  // namespace tarn
