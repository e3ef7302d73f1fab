#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/board.h"

namespace tarn::test {

// A board set up from a FEN; fails the running test when the FEN is rejected.
std::unique_ptr<Board> boardFromFen(std::string_view fen);

// Sets an existing board up from a FEN (an Engine's board, say).
void setUp(Board& board, std::string_view fen);

}  // namespace tarn::test
