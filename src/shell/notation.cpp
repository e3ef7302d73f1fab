#include "shell/notation.h"

#include "shell/current_engine.h"
#include "shell/input.h"

namespace tarn {

namespace {

// How far after the queen entry the chosen promotion stands (queen, rook,
// bishop, knight are generated in a row).
int promotionOffset(std::string_view text, PromotionLetters letters) {
    if (text.size() < 5) return 0;
    char letter = text[4];
    if (letters == PromotionLetters::EITHER_CASE && letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
        case 'R':
            return 1;
        case 'B':
            return 2;
        case 'N':
            return 3;
        default:
            return 0;
    }
}

}  // namespace

Move parseMove(const Board& board, std::string_view text, PromotionLetters letters) {
    if (text.size() < 4) return Move{};
    const int from = squareOfName(text.substr(0, 2));
    const int to = squareOfName(text.substr(2, 2));
    if (from < 0 || to < 0) return Move{};
    const MoveList moves = board.generateMoves();
    for (int i = 0; i < moves.size(); ++i) {
        if (moves[i].from != from || moves[i].to != to) continue;
        if (!moves[i].isPromotion) return moves[i];
        const int chosen = i + promotionOffset(text, letters);
        return chosen < moves.size() ? moves[chosen] : moves[i];
    }
    return Move{};
}

Move parseMove(std::string_view text, PromotionLetters letters) {
    return parseMove(*currentEngine().board, text, letters);
}

int squareOfName(std::string_view name) {
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return -1;
    return (name[0] - 'a') + 8 * (name[1] - '1');
}

bool looksLikeMove(std::string_view word) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return (word.size() == 4 || (word.size() == 5 && isLetter(word[4]))) &&
           squareOfName(word.substr(0, 2)) >= 0 && squareOfName(word.substr(2, 2)) >= 0;
}

}  // namespace tarn
