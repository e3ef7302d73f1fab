#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace tarn::test {

// A board set up from a FEN; fails the running test when the FEN is rejected.
std::unique_ptr<Board> boardFromFen(std::string_view fen);

// Sets an existing board up from a FEN (an Engine's board, say).
void setUp(Board& board, std::string_view fen);

// The coordinate texts of a list, in its order.
std::vector<std::string> moveTexts(const MoveList& list);

// The move of the list with this coordinate text; fails the running test when absent.
Move findMove(const MoveList& list, std::string_view text);

// Everything a reader of the board can see (occupied squares, kings, side, rights,
// en-passant file, key, undoCount) as text, to compare two states.
std::string describe(const Board& board);

}  // namespace tarn::test
