#pragma once

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// How often the position before the last ply occurs on the undo stack, that
// ply's own entry included; 0 on an empty stack.
int repetitionCount(const Board& board);

// What an interface checks before it accepts a draw claim: has the position on
// the board (side to move included) stood there three times?
bool isThreefoldRepetition(const Board& board);

// The game-state code for the move and score a finished deepening returned.
int gameStateAfter(const Board& board, const Move& result);

}  // namespace tarn
