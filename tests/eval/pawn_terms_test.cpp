#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace tarn::test {
namespace {

TEST(PawnTerms, InitialPawnsSumToMinusEightyEach) {
    const Traced start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
    EXPECT_EQ(start.sumOf(WHITE, PAWN), -80);
    EXPECT_EQ(start.sumOf(BLACK, PAWN), -80);
    EXPECT_EQ(start.termAt("a2"), 0);
    EXPECT_EQ(start.termAt("d7"), -40);
}

TEST(PawnTerms, DoubledIsolatedBackwardAndPassed) {
    expectTerms({
        // 8 table, -20 isolated, 3 * 40 passed, 20 free path.
        {"lone white e4", "7k/8/8/8/4P3/8/8/K7 w - - 0 1", "e4", 128},
        // 8 table, -8 backward (Black has no isolated term), 120 passed, 20 free path.
        {"lone black e5", "7k/8/8/4p3/8/8/8/K7 w - - 0 1", "e5", 140},
        // -10 table, -10 doubled, -20 isolated, 80 passed, 20 free path.
        {"front pawn of a doubled pair", "7k/8/8/8/8/4P3/4P3/K7 w - - 0 1", "e3", 60},
        // -40 table, -20 isolated, 40 passed; e3 blocks the path.
        {"rear pawn of a doubled pair", "7k/8/8/8/8/4P3/4P3/K7 w - - 0 1", "e2", -20},
        {"d6 stops a passed e5", "7k/8/3p4/4P3/8/8/8/K7 w - - 0 1", "e5", 0},
        {"d5 beside it does not", "7k/8/8/3pP3/8/8/8/K7 w - - 0 1", "e5", 180},
        {"a knight blocks the free path", "7k/4n3/8/4P3/8/8/8/K7 w - - 0 1", "e5", 160},
        // 1 table, 80 passed, 20 free path: b2 behind it keeps it neither isolated nor backward.
        {"a3 with b2", "7k/8/8/8/8/P7/1P6/7K w - - 0 1", "a3", 101},
        {"a3 with b4 is backward", "7k/8/8/8/1P6/P7/8/7K w - - 0 1", "a3", 93},
        // 2 table, -12 isolated on the h-file, 120 passed, 20 free path.
        {"h-file isolated", "k7/8/8/8/7P/8/8/K7 w - - 0 1", "h4", 130},
        // 8 table, -10 doubled, -8 backward, 3 * 40 passed, 20 free path.
        {"front black pawn of a pair", "7k/8/4p3/4p3/8/8/8/K7 w - - 0 1", "e5", 130},
        // -10 table, -8 backward, 2 * 40 passed; e5 blocks the path.
        {"rear black pawn of a pair", "7k/8/4p3/4p3/8/8/8/K7 w - - 0 1", "e6", 62},
        {"black a-pawn is backward", "7k/8/8/p7/8/8/8/7K w - - 0 1", "a5", 134},
        {"white d4 stops a passed black e5", "7k/8/8/4p3/3P4/8/8/K7 w - - 0 1", "e5", 0},
        // The rook would pin and threaten a piece; a pawn takes neither term.
        {"pinned pawn", "4r2k/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", -20},
    });
}

}  // namespace
}  // namespace tarn::test
