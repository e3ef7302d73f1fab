#pragma once

#include <string>
#include <string_view>

#include "board/move.h"

namespace tarn {

class Board;

// Coordinate text of a move: from and to squares ("e2e4"), plus the promotion
// letter N, B, R or Q ("e7e8Q"); any other promotion code gives "K".
std::string moveToText(const Move& move);

// The name of a square, "a1" to "h8".
std::string squareName(int square);

// The square a file letter and a rank digit name ("e4"), or -1.
int squareOfName(std::string_view name);

// Which letters name the promotion piece: upper case only, as the console
// reads them, or either case ("b7a8n", as the XBoard protocol sends them).
enum class PromotionLetters { UPPER_CASE, EITHER_CASE };

// How much of the text is the move.
enum class MoveTextForm {
    // The move leads the text (a console word, an XBoard line): what follows the
    // squares is read only for a promotion, and a promotion whose letter names no
    // piece, or that has none, is to a queen.
    LEADING,
    // The text is the move and nothing more: a promotion letter exactly when the
    // move promotes.
    WHOLE,
};

// The legal move of the board that the coordinate text names ("e2e4",
// "e7e8N"; castling as the king's two steps, "e1g1"), or the empty move. The
// promotion piece is the one its letter names.
Move parseMove(const Board& board, std::string_view text,
               PromotionLetters letters = PromotionLetters::UPPER_CASE,
               MoveTextForm form = MoveTextForm::LEADING);

}  // namespace tarn
