/*
 * Checks the precomputed target rows in three ways: literal rows for chosen squares fix the order
 * of the slots, a search by file and rank distance confirms the contents of the jump rows, and a
 * step-by-step walk confirms the rays. A row has eight slots, with the unused ones at the end
 * holding ROW_END. Squares run from 0 to 63 rank by rank, so one step north adds 8 and one step
 * east adds 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/tables.h"

namespace tarn {
namespace {

// Copies all eight slots, so a comparison covers the order and the filler as well as the squares.
std::vector<int> rowOf(const Row& row) {
    return {row, row + 8};
}

constexpr int X = ROW_END;

TEST(MoveTables, RowsOfTheEdgeSquares) {
    const PrecalculatedMoveGeneration& t = moveTables();
    EXPECT_EQ(rowOf(t.northRay[0]), (std::vector<int>{8, 16, 24, 32, 40, 48, 56, X}));
    EXPECT_EQ(rowOf(t.northRay[63]), (std::vector<int>{X, X, X, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.southWestRay[63]), (std::vector<int>{54, 45, 36, 27, 18, 9, 0, X}));
    // Square 8 lies on the edge: 8 - 1 = 7 is a valid number but sits at the far end of the rank
    // below, so the row must be empty.
    EXPECT_EQ(rowOf(t.westRay[8]), (std::vector<int>{X, X, X, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.southEastRay[15]), (std::vector<int>{X, X, X, X, X, X, X, X}));
    // The sense of rotation differs between squares: 4 goes from west over north to east, while 0
    // starts east and ends north. Only these literal rows hold that order, since the jump test
    // below sorts.
    EXPECT_EQ(rowOf(t.kingTargets[4]), (std::vector<int>{3, 11, 12, 13, 5, X, X, X}));
    EXPECT_EQ(rowOf(t.kingTargets[0]), (std::vector<int>{1, 9, 8, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.kingTargets[63]), (std::vector<int>{62, 54, 55, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.kingTargets[15]), (std::vector<int>{7, 6, 14, 22, 23, X, X, X}));
    EXPECT_EQ(rowOf(t.knightTargets[27]), (std::vector<int>{44, 37, 21, 12, 10, 17, 33, 42}));
    EXPECT_EQ(rowOf(t.knightTargets[8]), (std::vector<int>{25, 18, 2, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.knightTargets[0]), (std::vector<int>{17, 10, X, X, X, X, X, X}));
    EXPECT_EQ(rowOf(t.knightTargets[14]), (std::vector<int>{31, 29, 20, 4, X, X, X, X}));
    EXPECT_EQ(rowOf(t.knightTargets[50]), (std::vector<int>{33, 40, 56, 60, 44, 35, X, X}));
}

// Squares of a row before its first ROW_END, and the row closed by ROW_END only.
std::vector<int> squaresOf(const Row& row) {
    std::vector<int> squares;
    // Both loops share slot, so the second starts where the first stopped and reports a square
    // placed after the filler. The bound of 8 matters for full rows such as knightTargets[27],
    // which have no ROW_END.
    int slot = 0;
    while (slot < 8 && row[slot] != ROW_END) squares.push_back(row[slot++]);
    while (slot < 8) EXPECT_EQ(row[slot++], ROW_END);
    return squares;
}

// King steps between two squares. Steps that wrap round the edge stand out: 7 and 8 differ by 1
// but are 7 apart here.
int distance(int a, int b) {
    return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
}

TEST(MoveTables, JumpRowsHoldExactlyTheReachableSquares) {
    const PrecalculatedMoveGeneration& t = moveTables();
    for (int square = 0; square < 64; ++square) {
        std::vector<int> kings, knights;
        for (int target = 0; target < 64; ++target) {
            const int df = std::abs(fileOf(target) - fileOf(square));
            const int dr = std::abs(rankOf(target) - rankOf(square));
            if (distance(square, target) == 1) kings.push_back(target);
            // The product is 2 only for 1 and 2 in either order, which is the knight's leap.
            if (df * dr == 2) knights.push_back(target);
        }
        std::vector<int> kingRow = squaresOf(t.kingTargets[square]);
        std::vector<int> knightRow = squaresOf(t.knightTargets[square]);
        std::sort(kingRow.begin(), kingRow.end());
        std::sort(knightRow.begin(), knightRow.end());
        EXPECT_EQ(kingRow, kings) << square;
        EXPECT_EQ(knightRow, knights) << square;
    }
}

TEST(MoveTables, RaysStepOneSquareAtATimeToTheEdge) {
    const PrecalculatedMoveGeneration& t = moveTables();
    const Row* rays[] = {t.northRay,     t.southRay,     t.eastRay,      t.westRay,
                         t.northEastRay, t.southEastRay, t.southWestRay, t.northWestRay};
    // Paired by index with rays above; reordering one array means reordering the other.
    const int steps[] = {8, -8, 1, -1, 9, -7, -9, 7};
    for (int ray = 0; ray < 8; ++ray) {
        for (int square = 0; square < 64; ++square) {
            const std::vector<int> squares = squaresOf(rays[ray][square]);
            ASSERT_LE(squares.size(), 7u);
            int previous = square;
            for (const int next : squares) {
                EXPECT_EQ(next - previous, steps[ray]) << ray << ' ' << square;
                EXPECT_EQ(distance(previous, next), 1) << ray << ' ' << square;
                previous = next;
            }
            // The ray ends because one more step would leave the board.
            const int beyond = previous + steps[ray];
            // With an empty row previous is still the starting square, so those are tested too.
            // From square 8 going west, beyond is 7, on the board by number but 7 steps away,
            // which proves the edge.
            EXPECT_TRUE(beyond < 0 || beyond > 63 || distance(previous, beyond) != 1);
        }
    }
}

}  // namespace
}  // namespace tarn
