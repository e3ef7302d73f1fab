#include "shell/notation.h"

#include "shell/current_engine.h"
#include "shell/input.h"
#include "text/characters.h"

namespace tarn {

namespace {

bool isFile(char c) {
    return c >= 'a' && c <= 'h';
}

// The square of a file letter and a rank digit; "0" and "9" fall off the board.
int squareOf(char file, char rank) {
    return (file - 'a') + 8 * (rank - '1');
}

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
    if (text.size() < 4 || !isFile(text[0]) || !isDigit(text[1]) || !isFile(text[2]) ||
        !isDigit(text[3]))
        return Move{};
    const int from = squareOf(text[0], text[1]);
    const int to = squareOf(text[2], text[3]);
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

bool looksLikeMove(std::string_view word) {
    const auto isRank = [](char c) { return c >= '1' && c <= '8'; };
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return (word.size() == 4 || (word.size() == 5 && isLetter(word[4]))) && isFile(word[0]) &&
           isRank(word[1]) && isFile(word[2]) && isRank(word[3]);
}

}  // namespace tarn
