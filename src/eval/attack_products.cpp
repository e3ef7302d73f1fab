#include "eval/attack_products.h"

#include <array>
#include <bit>

namespace tarn {

namespace {

// FACTOR to the powers 0 to 8: the most pieces of one kind that can bear on a square.
constexpr std::array<AttackProduct, 9> powersOf(AttackProduct factor) {
    std::array<AttackProduct, 9> powers{};
    powers[0] = 1;
    for (std::size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * factor;
    return powers;
}

constexpr auto PAWN_POWERS = powersOf(PAWN_FACTOR);
constexpr auto KNIGHT_POWERS = powersOf(KNIGHT_FACTOR);
constexpr auto BISHOP_POWERS = powersOf(BISHOP_FACTOR);
constexpr auto ROOK_POWERS = powersOf(ROOK_FACTOR);
constexpr auto QUEEN_POWERS = powersOf(QUEEN_FACTOR);

// The power of the factor for the pieces of a set; most sets are empty.
AttackProduct powerFor(const std::array<AttackProduct, 9>& powers, SquareSet set) {
    return set == 0 ? 1 : powers[countOf(set)];
}

// The product of one colour, from the first pieces met on the straight rays and on the
// diagonals: kings and pawns bear only from next door, where they are always met first.
AttackProduct productOf(const EvaluationFrame& frame, int colour, int square, SquareSet straight,
                        SquareSet diagonal) {
    const SquareSet* own = frame.byKind[colour];
    AttackProduct product = (KING_STEPS[square] & own[KING]) != 0 ? KING_FACTOR : 1;
    product *= powerFor(PAWN_POWERS, PAWN_ATTACKERS[colour][square] & own[PAWN]);
    product *= powerFor(KNIGHT_POWERS, KNIGHT_JUMPS[square] & own[KNIGHT]);
    product *= powerFor(BISHOP_POWERS, diagonal & own[BISHOP]);
    product *= powerFor(ROOK_POWERS, straight & own[ROOK]);
    return product * powerFor(QUEEN_POWERS, (straight | diagonal) & own[QUEEN]);
}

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
    SquareSet straight = 0;
    SquareSet diagonal = 0;
    for (int direction = 0; direction < 8; ++direction) {
        const SquareSet onRay = RAY[direction][square] & frame.occupied;
        // The lowest or the highest bit, 0 for an empty ray: no branch to mispredict.
        const SquareSet first =
            isAscending(direction) ? onRay & (0 - onRay) : std::bit_floor(onRay);
        if (isDiagonal(direction)) {
            diagonal |= first;
        } else {
            straight |= first;
        }
    }
    return {{productOf(frame, WHITE, square, straight, diagonal),
             productOf(frame, BLACK, square, straight, diagonal)}};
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
    if ((frame.pinned & bitOf(square)) == 0) return 0;
    const int colour = frame.board.colours[square];
    return frame.endgame[colour] ? frame.weights.pinnedPieceEndgame : frame.weights.pinnedPiece;
}

}  // namespace tarn
