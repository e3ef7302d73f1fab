#pragma once

#include <cstdint>

#include "eval/evaluation_frame.h"

namespace tarn {

// Product of one factor per piece of a colour bearing on a square. 64 bits keep
// it exact with any number of promoted pieces: a square has eight rays and
// eight knight squares, so a product is at most 13 * 11^7 * 5^8 < 2^47.
using AttackProduct = std::uint64_t;

inline constexpr AttackProduct PAWN_FACTOR = 3;
inline constexpr AttackProduct KNIGHT_FACTOR = 5;
inline constexpr AttackProduct BISHOP_FACTOR = 7;
inline constexpr AttackProduct ROOK_FACTOR = 9;
inline constexpr AttackProduct QUEEN_FACTOR = 11;
inline constexpr AttackProduct KING_FACTOR = 13;

// The products of one square, White's first: 1 where no piece of that colour bears.
struct AttackProducts {
    AttackProduct byColour[2];
};

// The pieces of each colour bearing on one square, by kind: the first piece met on each
// ray when it moves along that ray (kings and pawns only from next door), and the knights.
// The products are read off these sets; the threat test reads the sets directly.
struct Bearers {
    SquareSet byKind[2][6];

    // Does any piece of the colour bear on the square (is its product above 1)?
    bool any(int colour) const {
        const SquareSet* kinds = byKind[colour];
        return (kinds[PAWN] | kinds[KNIGHT] | kinds[BISHOP] | kinds[ROOK] | kinds[QUEEN] |
                kinds[KING]) != 0;
    }
};

Bearers bearersOf(const EvaluationFrame& frame, int square);

// Multiplies in one factor per bearing piece.
AttackProducts productsOf(const Bearers& bearers);

// The products of the pieces bearing on a square.
AttackProducts attackProductsOf(const EvaluationFrame& frame, int square);

// Decodes a product into an attacker count (a queen once, the others up to twice).
std::int64_t countAttackers(AttackProduct product);

// Penalty of a knight, bishop, rook or queen attacked while undefended or by a cheaper piece:
// read off the frame's attack sets, which hold what bearersOf would give for any square.
std::int32_t threatenedPieceTerm(const EvaluationFrame& frame, int square);

// Penalty of a knight, bishop, rook or queen pinned to its own king.
std::int32_t pinnedPieceTerm(const EvaluationFrame& frame, int square);

}  // namespace tarn
