#pragma once

#include <string>
#include <string_view>

#include "board/move.h"

namespace tarn {

class Board;

// A move as UCI writes it: the squares and a lower-case promotion letter ("e7e8q");
// "0000" for the empty move.
std::string uciMoveText(const Move& move);

// The legal move of the board that the text names, or the empty move. A promotion
// needs its letter, in either case; a move that is no promotion takes none.
Move parseUciMove(Board& board, std::string_view text);

}  // namespace tarn
