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
    if (text.size() != 4 && text.size() != 5) return Move{};
    for (const Move& move : board.generateMoves()) {
        const std::string legal = uciMoveText(move);
        if (legal.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(text[i])) == legal[i];
        if (same) return move;
    }
    return Move{};
}

}  // namespace tarn
