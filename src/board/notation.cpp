#include "board/notation.h"

#include <optional>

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

// What a coordinate text names: two squares, and which moves between them fit.
struct NamedMove {
    int from = -1;
    int to = -1;
    // The piece a promotion must be to; NO_PIECE when no promotion fits.
    int promotion = NO_PIECE;
    bool plainMoveFits = true;

    bool fits(const Move& move) const {
        return move.from == from && move.to == to &&
               (move.isPromotion ? move.promotionPiece == promotion : plainMoveFits);
    }
};

// Nothing when the text does not start with two squares, or is too long to be a move
// on its own.
std::optional<NamedMove> readMoveText(std::string_view text, PromotionLetters letters,
                                      MoveTextForm form) {
    const bool whole = form == MoveTextForm::WHOLE;
    if (text.size() < 4 || (whole && text.size() > 5)) return std::nullopt;
    NamedMove named;
    named.from = squareOfName(text.substr(0, 2));
    named.to = squareOfName(text.substr(2, 2));
    if (named.from < 0 || named.to < 0) return std::nullopt;
    const bool lettered = text.size() > 4;
    named.promotion = lettered ? promotionPieceOf(text[4], letters) : NO_PIECE;
    if (!whole && named.promotion == NO_PIECE) named.promotion = QUEEN;
    named.plainMoveFits = !whole || !lettered;
    return named;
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
    const std::optional<NamedMove> named = readMoveText(text, letters, form);
    if (!named) return Move{};
    for (const Move& move : board.generateMoves())
        if (named->fits(move)) return move;
    return Move{};
}

}  // namespace tarn
