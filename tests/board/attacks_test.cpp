#include <gtest/gtest.h>

#include "board/board.h"
#include "support/test_support.h"

namespace tarn {
namespace {

struct AttackCase {
    const char* fen;
    int square;
    int colour;
    bool attacked;
};

class AttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(AttackTest, FindsExactlyTheEnemyAttackers) {
    const AttackCase& c = GetParam();
    const auto board = test::boardFromFen(c.fen);
    EXPECT_EQ(board->isAttacked(c.square, c.colour), c.attacked) << c.fen << " square " << c.square;
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTest,
    ::testing::Values(
        AttackCase{START, 20, BLACK, true}, AttackCase{START, 28, BLACK, false},
        AttackCase{START, 4, WHITE, false},
        // Rook on the e-file, then blocked by a white pawn and by a black knight.
        AttackCase{"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", 4, WHITE, true},
        AttackCase{"4r2k/8/8/8/4P3/8/8/4K3 w - - 0 1", 4, WHITE, false},
        AttackCase{"4r2k/8/8/8/4n3/8/8/4K3 w - - 0 1", 4, WHITE, false},
        // Kings attack only next to themselves.
        AttackCase{"8/8/8/8/8/8/3k4/K7 w - - 0 1", 4, WHITE, true},
        AttackCase{"8/8/8/8/8/3k4/8/K7 w - - 0 1", 4, WHITE, false},
        // Pawns attack diagonally forwards only.
        AttackCase{"7k/8/8/8/8/8/3p4/4K3 w - - 0 1", 4, WHITE, true},
        AttackCase{"7k/8/8/8/8/8/4p3/4K3 w - - 0 1", 4, WHITE, false},
        AttackCase{"4k3/8/8/8/8/8/3P4/7K w - - 0 1", 4, BLACK, false},
        AttackCase{"4k3/8/8/8/8/8/3P4/7K w - - 0 1", 20, BLACK, true},
        AttackCase{"4k3/8/8/8/8/8/3p4/7K w - - 0 1", 12, WHITE, false},
        // Knights, including a jump that must not wrap round the board's edge.
        AttackCase{"7k/8/8/8/8/5n2/8/4K3 w - - 0 1", 4, WHITE, true},
        AttackCase{"7k/8/8/8/8/4n3/8/4K3 w - - 0 1", 4, WHITE, false},
        AttackCase{"7k/8/8/8/8/8/8/2n1K3 w - - 0 1", 8, WHITE, true},
        AttackCase{"7k/8/8/8/8/8/8/1n2K3 w - - 0 1", 8, WHITE, false},
        AttackCase{"7k/8/8/8/8/8/8/4K2n w - - 0 1", 17, WHITE, false},
        // Diagonals: bishop and queen attack, a rook does not; rooks do not wrap ranks.
        AttackCase{"7k/8/8/8/8/8/6b1/K7 w - - 0 1", 15, WHITE, false},
        AttackCase{"7k/8/8/8/8/8/8/K5b1 w - - 0 1", 15, WHITE, true},
        AttackCase{"7k/8/8/8/1q6/8/8/4K3 w - - 0 1", 4, WHITE, true},
        AttackCase{"7k/8/8/8/1r6/8/8/4K3 w - - 0 1", 4, WHITE, false},
        AttackCase{"7k/8/8/8/8/8/r7/4K3 w - - 0 1", 7, WHITE, false},
        // An empty square between two enemy rooks; own pieces never count.
        AttackCase{"r6k/8/8/8/8/8/8/r3K3 w - - 0 1", 24, WHITE, true},
        AttackCase{"r6k/8/8/8/8/8/8/r3K3 w - - 0 1", 24, BLACK, false}));

}  // namespace
}  // namespace tarn
