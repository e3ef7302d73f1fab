#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// Standard algebraic notation of a legal move of the board ("Nbd2", "exd6",
// "e8=Q", "O-O"), with "+" or "#" when it checks or mates.
std::string moveToSan(Board& board, const Move& move);

// The legal move that a game text names, in standard algebraic notation (check
// marks and annotations such as "!?" allowed, "0-0" for "O-O") or in
// coordinate notation ("e2e4", "e7e8Q", "e7e8q"); nothing when no legal move,
// or more than one, fits.
std::optional<Move> parseGameMove(Board& board, std::string_view text);

}  // namespace tarn
