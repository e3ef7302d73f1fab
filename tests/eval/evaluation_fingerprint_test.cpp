#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "board/board.h"
#include "eval/attack_products.h"
#include "eval/evaluation.h"
#include "eval/evaluation_frame.h"
#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// A hash of every evaluation along seeded random games from the initial position:
// openings and later plies, trades down to bare kings, promotions.
std::uint64_t evaluationsFingerprint(int games, int plies) {
    const Evaluation evaluation{EvaluationParameters{}};
    std::mt19937 random(4242);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mixInEvaluation = [&](Board& board) {
        const auto value = static_cast<std::uint32_t>(evaluation.evaluate(board));
        hash = (hash ^ value) * 0x100000001b3ULL;
    };
    test::walkRandomGames(random, games, plies, {.position = mixInEvaluation});
    return hash;
}

// The value was taken from the evaluation that scanned all 64 squares per call: the
// board's kept square sets must give every evaluation unchanged.
TEST(EvaluationFingerprint, EveryValueAlongRandomGamesIsUnchanged) {
    EXPECT_EQ(evaluationsFingerprint(300, 200), 0xb6c5aeb0e4590e0dULL);
}

// The threat rule read off the products, by divisibility, as the factors were meant.
bool threatenedByProducts(int piece, AttackProduct own, AttackProduct opponent) {
    if (opponent <= 1) return false;
    if (own == 1 || opponent % PAWN_FACTOR == 0) return true;
    if (piece == KNIGHT || piece == BISHOP) return false;
    if (opponent % KNIGHT_FACTOR == 0 || opponent % BISHOP_FACTOR == 0) return true;
    return piece == QUEEN && opponent % ROOK_FACTOR == 0;
}

// The threat test reads the bearing pieces directly: it must agree with the products on
// every knight, bishop, rook and queen of seeded random games.
TEST(EvaluationFingerprint, ThreatsFromTheBearersAgreeWithTheProducts) {
    const Evaluation evaluation{EvaluationParameters{}};
    std::mt19937 random(99);
    const auto sameThreats = [&](Board& board) {
        const EvaluationFrame frame = makeFrame(board, evaluation);
        for (int square = 0; square < 64; ++square) {
            const int piece = board.pieces[square];
            const int colour = board.colours[square];
            if (colour == EMPTY || piece == PAWN || piece == KING) continue;
            const AttackProducts products = attackProductsOf(frame, square);
            const bool expected = threatenedByProducts(piece, products.byColour[colour],
                                                       products.byColour[1 - colour]);
            ASSERT_EQ(threatenedPieceTerm(frame, square) != 0, expected)
                << "square " << square << " in " << test::describe(board);
        }
    };
    test::walkRandomGames(random, 100, 200, {.position = sameThreats});
}

}  // namespace
}  // namespace tarn
