/*
 * Converts moves to UCI text and back through the board's notation functions, adapting only the
 * letter case.
 */
#include "uci/uci_move.h"

#include <cctype>

#include "board/board.h"
#include "board/notation.h"

namespace tarn {

std::string uciMoveText(const Move& move) {
    if (move.isEmpty()) return "0000";
    std::string text = moveToText(move);
    if (move.isPromotion) text.back() = static_cast<char>(std::tolower(text.back()));
    return text;
}

Move parseUciMove(Board& board, std::string_view text) {
    // Squares in capitals are read as well.
    std::string lower(text);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parseMove(board, lower, PromotionLetters::EITHER_CASE, MoveTextForm::WHOLE);
}

}  // namespace tarn
