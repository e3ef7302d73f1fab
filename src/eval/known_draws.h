#pragma once

#include "board/board.h"

namespace tarn {

// The share of an evaluation that a known ending keeps, out of FULL_SCALE: 0 where
// neither side can force a win whatever the material says, a little where the
// defence holds with ordinary play, FULL_SCALE elsewhere.
inline constexpr int FULL_SCALE = 64;

int drawScale(const Board& board);

// The score scaled by the position's known ending.
inline int scaledByKnownDraws(const Board& board, int score) {
    return score * drawScale(board) / FULL_SCALE;
}

}  // namespace tarn
