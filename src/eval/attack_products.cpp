#include "eval/attack_products.h"

#include <array>

namespace tarn {

namespace {

// KNIGHT_FACTOR to the power of the number of knights on a square's jumps.
constexpr AttackProduct POWERS_OF_FIVE[9] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};

// Does a pawn of this colour, next to the square in this direction, capture onto it?
constexpr bool pawnBearsOn(int colour, int direction) {
    if (colour == WHITE) return direction == SOUTH_EAST || direction == SOUTH_WEST;
    return direction == NORTH_EAST || direction == NORTH_WEST;
}

// Factor of the first piece met on a ray, or 1 when it does not bear on the square.
constexpr AttackProduct rayFactor(int piece, int colour, int direction, bool adjacent) {
    switch (piece) {
        case QUEEN:
            return QUEEN_FACTOR;
        case ROOK:
            return isDiagonal(direction) ? 1 : ROOK_FACTOR;
        case BISHOP:
            return isDiagonal(direction) ? BISHOP_FACTOR : 1;
        case KING:
            return adjacent ? KING_FACTOR : 1;
        case PAWN:
            return adjacent && pawnBearsOn(colour, direction) ? PAWN_FACTOR : 1;
        default:
            return 1;
    }
}

// rayFactor by [adjacent][colour][piece][direction], read without a branch.
constexpr auto RAY_FACTOR = [] {
    std::array<std::array<std::array<std::array<std::uint8_t, 8>, 6>, 2>, 2> table{};
    for (int adjacent = 0; adjacent < 2; ++adjacent)
        for (int colour = WHITE; colour <= BLACK; ++colour)
            for (int piece = PAWN; piece <= KING; ++piece)
                for (int direction = 0; direction < 8; ++direction)
                    table[adjacent][colour][piece][direction] = static_cast<std::uint8_t>(
                        rayFactor(piece, colour, direction, adjacent != 0));
    return table;
}();

// Divides out up to `times` copies of a factor, counting each.
void removeFactor(AttackProduct& product, AttackProduct factor, int times, std::int64_t& count) {
    for (int i = 0; i < times && product % factor == 0; ++i) {
        product /= factor;
        ++count;
    }
}

// Is the piece on the square attacked by something cheaper, judged by the factors?
bool attackedByLesser(int piece, AttackProduct opponent) {
    if (opponent % PAWN_FACTOR == 0) return true;
    if (piece == KNIGHT || piece == BISHOP) return false;
    if (opponent % KNIGHT_FACTOR == 0 || opponent % BISHOP_FACTOR == 0) return true;
    return piece == QUEEN && opponent % ROOK_FACTOR == 0;
}

}  // namespace

AttackProducts attackProductsOf(const EvaluationFrame& frame, int square) {
    const Board& board = frame.board;
    AttackProduct white =
        POWERS_OF_FIVE[countOf(KNIGHT_JUMPS[square] & frame.byKind[WHITE][KNIGHT])];
    AttackProduct black =
        POWERS_OF_FIVE[countOf(KNIGHT_JUMPS[square] & frame.byKind[BLACK][KNIGHT])];
    for (int direction = 0; direction < 8; ++direction) {
        const SquareSet onRay = RAY[direction][square] & frame.occupied;
        if (onRay == 0) continue;
        const int target = nearestOnRay(onRay, direction);
        const int colour = board.colours[target];
        const AttackProduct factor =
            RAY_FACTOR[distance(square, target) == 1][colour][board.pieces[target]][direction];
        white *= colour == WHITE ? factor : 1;
        black *= colour == BLACK ? factor : 1;
    }
    return {{white, black}};
}

std::int64_t countAttackers(AttackProduct product) {
    std::int64_t count = 0;
    removeFactor(product, QUEEN_FACTOR, 1, count);
    removeFactor(product, ROOK_FACTOR, 2, count);
    removeFactor(product, BISHOP_FACTOR, 2, count);
    removeFactor(product, KNIGHT_FACTOR, 2, count);
    return count + static_cast<std::int64_t>(product / PAWN_FACTOR);
}

std::int32_t threatenedPieceTerm(const EvaluationFrame& frame, int square,
                                 const AttackProducts& products) {
    const int colour = frame.board.colours[square];
    const AttackProduct own = products.byColour[colour];
    const AttackProduct opponent = products.byColour[1 - colour];
    if (opponent <= 1) return 0;
    if (own != 1 && !attackedByLesser(frame.board.pieces[square], opponent)) return 0;
    return frame.endgame[colour] ? frame.weights.threatenedPieceEndgame
                                 : frame.weights.threatenedPiece;
}

std::int32_t pinnedPieceTerm(const EvaluationFrame& frame, int square) {
    const Board& board = frame.board;
    const int colour = board.colours[square];
    const int king = board.kingSquare[colour];
    // Only the king's row through the square can hold a pin.
    const int direction = DIRECTION_BETWEEN[king][square];
    if (direction == NO_DIRECTION) return 0;
    if ((rayBefore(king, direction, square) & frame.occupied) != 0) return 0;
    const SquareSet beyond = RAY[direction][square] & frame.occupied;
    if (beyond == 0) return 0;
    const int target = nearestOnRay(beyond, direction);
    if (board.colours[target] == colour) return 0;
    const int piece = board.pieces[target];
    const bool pins = piece == QUEEN || (piece == ROOK && !isDiagonal(direction)) ||
                      (piece == BISHOP && isDiagonal(direction));
    if (!pins) return 0;
    return frame.endgame[colour] ? frame.weights.pinnedPieceEndgame : frame.weights.pinnedPiece;
}

}  // namespace tarn
