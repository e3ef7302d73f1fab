#pragma once

#include <string_view>

#include "board/board.h"
#include "board/notation.h"

namespace tarn {

// Which letters name the lesser promotion pieces: the console's upper case
// only, or either case, as the XBoard protocol sends them ("b7a8n").
enum class PromotionLetters { UPPER_CASE, EITHER_CASE };

// The legal move of the board that the coordinate text names ("e2e4",
// "e7e8N"), or the empty move. A fifth character is read only for a
// promotion: "R", "B" or "N" pick that piece, anything else the queen.
Move parseMove(const Board& board, std::string_view text,
               PromotionLetters letters = PromotionLetters::UPPER_CASE);

// The same against the board of the current engine.
Move parseMove(std::string_view text, PromotionLetters letters = PromotionLetters::UPPER_CASE);

// The square a file letter and a rank digit name ("e4"), or -1.
int squareOfName(std::string_view name);

// Is the word shaped like a coordinate move: two squares of the board and at
// most one letter after them?
bool looksLikeMove(std::string_view word);

}  // namespace tarn
