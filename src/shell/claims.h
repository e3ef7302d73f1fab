#pragma once

namespace tarn {

class Board;

// What an interface checks before it accepts a result: is the side to move
// checkmated, and has the position on the board (side to move included)
// stood there three times?
bool isCheckmate(const Board& board);
bool isThreefoldRepetition(const Board& board);

}  // namespace tarn
