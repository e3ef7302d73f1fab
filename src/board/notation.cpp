#include "board/notation.h"

namespace tarn {

std::string squareName(int square) {
    return {static_cast<char>('a' + fileOf(square)), static_cast<char>('1' + rankOf(square))};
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

}  // namespace tarn
