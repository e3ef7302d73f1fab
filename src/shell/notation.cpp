#include "shell/notation.h"

#include "shell/current_engine.h"
#include "shell/input.h"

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
int promotionOffset(std::string_view text) {
    if (text.size() < 5) return 0;
    switch (text[4]) {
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

Move parseMove(const Board& board, std::string_view text) {
    if (text.size() < 4 || !isFile(text[0]) || !isDigit(text[1]) || !isFile(text[2]) ||
        !isDigit(text[3]))
        return Move{};
    const int from = squareOf(text[0], text[1]);
    const int to = squareOf(text[2], text[3]);
    const MoveList moves = board.generateMoves();
    for (int i = 0; i < moves.size(); ++i) {
        if (moves[i].from != from || moves[i].to != to) continue;
        if (!moves[i].isPromotion) return moves[i];
        const int chosen = i + promotionOffset(text);
        return chosen < moves.size() ? moves[chosen] : moves[i];
    }
    return Move{};
}

Move parseMove(std::string_view text) {
    return parseMove(*currentEngine().board, text);
}

}  // namespace tarn
