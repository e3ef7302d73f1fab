#pragma once

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// Piece values for exchanges and move ordering, by piece code; the king's is beyond any trade.
inline constexpr int EXCHANGE_VALUE[6] = {100, 320, 330, 500, 950, 20000};

// Does the exchange that the move starts on its target square win at least `threshold`
// for the mover, both sides capturing with their least valuable piece and either
// free to stop? Pins and checks are not looked at.
bool exchangeAtLeast(const Board& board, const Move& move, int threshold);

// What the move takes (a promotion counts its gain too).
int captureGain(const Move& move);

}  // namespace tarn
