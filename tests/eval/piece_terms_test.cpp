#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace tarn::test {
namespace {

TEST(PieceTerms, InitialPosition) {
    const Traced start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
    const std::pair<const char*, std::int32_t> cases[] = {
        {"b1", -33}, {"g1", -32}, {"c1", -24}, {"f1", -24}, {"a1", 0}, {"h1", 0}, {"d1", 0},
        {"b8", -33}, {"g8", -32}, {"c8", -24}, {"f8", -24}, {"a8", 0}, {"h8", 0}, {"d8", 0},
    };
    for (const auto& [square, term] : cases) EXPECT_EQ(start.termAt(square), term) << square;
}

TEST(PieceTerms, Knights) {
    expectTerms({
        // Table 20, d7, f6 and g7 within two squares (e8 is three away), distance 4 to a1.
        {"crowded, opening", "4k3/3r2n1/5r2/4N3/8/8/8/K7 w - - 0 1", "e5", 20 + 3 - 4, 0},
        {"crowded, later", "4k3/3r2n1/5r2/4N3/8/8/8/K7 w - - 0 1", "e5", 20 + 6 - 4, 20},
        // Table 10, distance 3 to g1, outpost in the endgame.
        {"far from its king", "7k/8/8/8/3N4/8/8/6K1 w - - 0 1", "d4", 10 - 3 + 5},
        // d6 rules the outpost out and attacks the undefended knight (-20 in the endgame).
        {"no outpost under d6", "k7/5p2/3p4/4N3/8/8/8/7K w - - 0 1", "e5", 20 + 4 - 4 - 20, 20},
        {"outpost beside d5 and f4", "k7/8/8/3pN3/5p2/8/8/7K w - - 0 1", "e5", 20 + 4 - 4 + 5, 20},
        // Black: table 20 at the flipped square, distance 4 to h8, outpost.
        {"black outpost", "7k/8/8/8/3n4/8/8/K7 w - - 0 1", "d4", 20 - 4 + 5},
        {"c2 could chase it", "7k/8/8/8/3n4/8/2P5/K7 w - - 0 1", "d4", 20 - 4 + 1},
    });
}

TEST(PieceTerms, Bishops) {
    expectTerms({
        // Counts c3 d4 e5 f6 g7 h8 c1 a1 a3 (9 - 4) and two line targets.
        {"rook and queen on the long diagonal", "k7/6q1/8/4r3/8/8/1B6/7K w - - 0 1", "b2", 5 + 10},
        // Endgame 10; counts c3 c1 a1 a3.
        {"a pawn ends the walk", "7k/8/8/8/3p4/8/1B6/7K w - - 0 1", "b2", 10 + 0},
        {"an own knight ends it uncounted", "7k/8/8/8/8/2N5/1B6/7K w - - 0 1", "b2", 10 - 1},
        // Endgame 10, 9 squares (the king counted) - 4, line target 5, king zone g7 5.
        {"reaches the king's neighbour", "7k/8/8/8/8/8/1B6/7K b - - 0 1", "b2", 10 + 5 + 5 + 5},
        // g7 is occupied but still reached: zone 5; counts c3 d4 e5 f6 c1 a1 a3.
        {"occupied zone square", "7k/6p1/8/8/8/8/1B6/7K w - - 0 1", "b2", 10 + 5 + 3},
    });
}

TEST(PieceTerms, RooksAndQueens) {
    expectTerms({
        // Half-open 20; counts a2-a5 and b1-h1.
        {"black pawn on the file", "7k/8/p7/8/8/8/7K/R7 w - - 0 1", "a1", 20 + 11},
        {"open file", "7k/8/8/8/8/8/7K/R7 w - - 0 1", "a1", 25 + 14},
        {"own pawn on the file", "7k/8/8/8/8/8/P6K/R7 w - - 0 1", "a1", 7},
        {"black pawn on a5", "7k/8/8/p7/8/8/7K/R7 w - - 0 1", "a1", 20 + 10},
        {"boxed in", "7k/8/8/8/8/8/P7/RN5K w - - 0 1", "a1", 0},
        // Open 25, seventh rank 40, 14 squares.
        {"white rook on the seventh", "7k/3R4/8/8/8/8/8/K7 w - - 0 1", "d7", 79},
        {"black rook on the second", "7k/8/8/8/8/8/3r4/K7 w - - 0 1", "d2", 79},
        // Black's file term mirrors White's.
        {"black rook, white pawn on the file", "r7/7k/8/8/8/P7/8/7K w - - 0 1", "a8", 20 + 11},
        {"black rook, open file", "r7/7k/8/8/8/8/8/7K w - - 0 1", "a8", 25 + 14},
        {"black rook, own pawn", "r7/p6k/8/8/8/8/8/7K w - - 0 1", "a8", 7},
        // Walks through the queen (line target 5) to a8; threatened by it, -5.
        {"queen on the rook's file", "7k/8/8/q7/8/8/8/R6K w - - 0 1", "a1", 12 + 6 + 25 - 5},
        {"queen threatened, not defended", "k2q4/8/8/8/3Q4/8/8/7K w - - 0 1", "d4", -5},
        // Pinned by the rook and threatened by it, both in the endgame.
        {"queen pinned and threatened", "4r2k/8/8/8/8/8/4Q3/4K3 w - - 0 1", "e2", -40},
    });
}

}  // namespace
}  // namespace tarn::test
