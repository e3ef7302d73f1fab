#include "board/draw_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarn {
namespace {

TEST(InsufficientMaterial, BareKingsOrOneMinorPieceOfEitherSide) {
    const struct {
        const char* fen;
        bool insufficient;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1K3 b - - 0 1", true},
        {"2n1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/2N1K3 w - - 0 1", false},  // a minor piece each
        {"4k3/8/8/8/8/8/8/1BB1K3 w - - 0 1", false},   // two bishops mate
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
        {"3qk3/8/8/8/8/8/8/2N1K3 w - - 0 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insufficientMaterial(*test::boardFromFen(c.fen)), c.insufficient) << c.fen;
}

// The piece sets the rule reads follow the moves both ways.
TEST(InsufficientMaterial, FollowsACaptureAndItsTakeBack) {
    const auto board = test::boardFromFen("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
    EXPECT_FALSE(insufficientMaterial(*board));
    board->makeMove(test::findMove(board->generateMoves(), "e1d2"));
    EXPECT_TRUE(insufficientMaterial(*board));
    board->unmakeMove();
    EXPECT_FALSE(insufficientMaterial(*board));
}

}  // namespace
}  // namespace tarn
