#pragma once

#include "board/board.h"
#include "board/move.h"
#include "engine/game_state.h"

namespace tarn {

// The game-state code for the move and score a finished deepening returned.
GameState gameStateAfter(const Board& board, const Move& result);

}  // namespace tarn
