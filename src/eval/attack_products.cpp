#include "eval/attack_products.h"

#include <array>
#include <bit>

#include "board/slider_attacks.h"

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

// The product of one colour's bearing pieces.
AttackProduct productOf(const SquareSet* kinds) {
    AttackProduct product = kinds[KING] != 0 ? KING_FACTOR : 1;
    product *= powerFor(PAWN_POWERS, kinds[PAWN]);
    product *= powerFor(KNIGHT_POWERS, kinds[KNIGHT]);
    product *= powerFor(BISHOP_POWERS, kinds[BISHOP]);
    product *= powerFor(ROOK_POWERS, kinds[ROOK]);
    return product * powerFor(QUEEN_POWERS, kinds[QUEEN]);
}

// Divides out up to `times` copies of a factor, counting each.
void removeFactor(AttackProduct& product, AttackProduct factor, int times, std::int64_t& count) {
    for (int i = 0; i < times && product % factor == 0; ++i) {
        product /= factor;
        ++count;
    }
}

// Is the piece on `bit` attacked by something cheaper, judged as the products judge it: a
// factor 3 divides a pawn's 3 and a rook's 9 alike, so a rook counts as cheaper than any
// piece.
bool attackedByLesser(int piece, const SquareSet* opponent, SquareSet bit) {
    if (((opponent[PAWN] | opponent[ROOK]) & bit) != 0) return true;
    if (piece == KNIGHT || piece == BISHOP) return false;
    return ((opponent[KNIGHT] | opponent[BISHOP]) & bit) != 0;
}

}  // namespace

Bearers bearersOf(const EvaluationFrame& frame, int square) {
    // The first piece met on each ray.
    const SquareSet straight = rookAttacks(square, frame.occupied) & frame.occupied;
    const SquareSet diagonal = bishopAttacks(square, frame.occupied) & frame.occupied;
    Bearers bearers;
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        const SquareSet* own = frame.board.pieceSets[colour];
        SquareSet* kinds = bearers.byKind[colour];
        kinds[PAWN] = PAWN_ATTACKERS[colour][square] & own[PAWN];
        kinds[KNIGHT] = KNIGHT_JUMPS[square] & own[KNIGHT];
        kinds[BISHOP] = diagonal & own[BISHOP];
        kinds[ROOK] = straight & own[ROOK];
        kinds[QUEEN] = (straight | diagonal) & own[QUEEN];
        kinds[KING] = KING_STEPS[square] & own[KING];
    }
    return bearers;
}

AttackProducts productsOf(const Bearers& bearers) {
    return {{productOf(bearers.byKind[WHITE]), productOf(bearers.byKind[BLACK])}};
}

AttackProducts attackProductsOf(const EvaluationFrame& frame, int square) {
    return productsOf(bearersOf(frame, square));
}

std::int64_t countAttackers(AttackProduct product) {
    std::int64_t count = 0;
    removeFactor(product, QUEEN_FACTOR, 1, count);
    removeFactor(product, ROOK_FACTOR, 2, count);
    removeFactor(product, BISHOP_FACTOR, 2, count);
    removeFactor(product, KNIGHT_FACTOR, 2, count);
    return count + static_cast<std::int64_t>(product / PAWN_FACTOR);
}

std::int32_t threatenedPieceTerm(const EvaluationFrame& frame, int square) {
    const int colour = frame.board.colours[square];
    const SquareSet bit = bitOf(square);
    if ((frame.attacked[1 - colour] & bit) == 0) return 0;
    const bool defended = (frame.attacked[colour] & bit) != 0;
    if (defended && !attackedByLesser(frame.board.pieces[square], frame.attacks[1 - colour], bit))
        return 0;
    return frame.endgame[colour] ? frame.weights.threatenedPieceEndgame
                                 : frame.weights.threatenedPiece;
}

std::int32_t pinnedPieceTerm(const EvaluationFrame& frame, int square) {
    if ((frame.pinned & bitOf(square)) == 0) return 0;
    const int colour = frame.board.colours[square];
    return frame.endgame[colour] ? frame.weights.pinnedPieceEndgame : frame.weights.pinnedPiece;
}

}  // namespace tarn
