#include "board/notation.h"

#include "board/board.h"

namespace tarn {

namespace {

constexpr int NO_PIECE = -1;

// The promotion piece a letter names, or NO_PIECE.
int promotionPieceOf(char letter, PromotionLetters letters) {
    if (letters == PromotionLetters::EITHER_CASE && letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        default:
            return NO_PIECE;
    }
}

}  // namespace

std::string squareName(int square) {
    return {static_cast<char>('a' + fileOf(square)), static_cast<char>('1' + rankOf(square))};
}

int squareOfName(std::string_view name) {
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8')
        return -1;
    return (name[0] - 'a') + 8 * (name[1] - '1');
}

std::string moveToText(const Move& move) {
    std::string text = squareName(move.from) + squareName(move.to);
    if (move.isPromotion) {
        switch (move.promotionPiece) {
            case KNIGHT:
                text += 'N';
                break;
            case BISHOP:
                text += 'B';
                break;
            case ROOK:
                text += 'R';
                break;
            case QUEEN:
                text += 'Q';
                break;
            default:
                text += 'K';
                break;
        }
    }
    return text;
}

Move parseMove(const Board& board, std::string_view text, PromotionLetters letters,
               MoveTextForm form) {
    const bool whole = form == MoveTextForm::WHOLE;
    if (text.size() < 4 || (whole && text.size() > 5)) return Move{};
    const int from = squareOfName(text.substr(0, 2));
    const int to = squareOfName(text.substr(2, 2));
    if (from < 0 || to < 0) return Move{};
    const bool lettered = text.size() > 4;
    int promotion = lettered ? promotionPieceOf(text[4], letters) : NO_PIECE;
    if (!whole && promotion == NO_PIECE) promotion = QUEEN;
    for (const Move& move : board.generateMoves()) {
        if (move.from != from || move.to != to) continue;
        if (!move.isPromotion) return whole && lettered ? Move{} : move;
        if (move.promotionPiece == promotion) return move;
    }
    return Move{};
}

}  // namespace tarn
