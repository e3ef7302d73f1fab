#pragma once

namespace tarn {

class Board;

// What an interface checks before it accepts a draw claim: has the position on
// the board (side to move included) stood there three times?
bool isThreefoldRepetition(const Board& board);

}  // namespace tarn
