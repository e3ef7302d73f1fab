#pragma once

#include <string_view>

#include "board/board.h"
#include "board/notation.h"

namespace tarn {

// The legal move of the board that the coordinate text names ("e2e4",
// "e7e8N"), or the empty move. A fifth character is read only for a
// promotion: "R", "B" or "N" pick that piece, anything else the queen.
Move parseMove(const Board& board, std::string_view text);

// The same against the board of the current engine.
Move parseMove(std::string_view text);

}  // namespace tarn
