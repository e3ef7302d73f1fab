#include "board/slider_attacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "board/tables.h"

namespace tarn {
namespace {

// The squares along the rows of the move tables up to and including the first blocker.
SquareSet walkRows(const Row* const (&rays)[4], int square, SquareSet occupied) {
    SquareSet reached = 0;
    for (const Row* rows : rays) {
        const std::int32_t* row = rows[square];
        for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
            reached |= bitOf(row[slot]);
            if ((occupied & bitOf(row[slot])) != 0) break;
        }
    }
    return reached;
}

// Every square with sparse, dense and empty occupations, the square itself occupied or not.
TEST(SliderAttacks, EqualRowWalksForEveryOccupation) {
    const PrecalculatedMoveGeneration& t = moveTables();
    const Row* const diagonal[4] = {t.northEastRay, t.southEastRay, t.southWestRay, t.northWestRay};
    const Row* const straight[4] = {t.northRay, t.southRay, t.eastRay, t.westRay};
    std::mt19937_64 random(2024);
    for (int square = 0; square < 64; ++square) {
        for (int trial = 0; trial < 3000; ++trial) {
            SquareSet occupied = random();
            if (trial % 3 == 1) occupied &= random();
            if (trial % 3 == 2) occupied &= random() & random();
            if (trial == 0) occupied = 0;
            ASSERT_EQ(bishopAttacks(square, occupied), walkRows(diagonal, square, occupied))
                << "bishop on " << square << " occupied " << occupied;
            ASSERT_EQ(rookAttacks(square, occupied), walkRows(straight, square, occupied))
                << "rook on " << square << " occupied " << occupied;
            ASSERT_EQ(queenAttacks(square, occupied),
                      bishopAttacks(square, occupied) | rookAttacks(square, occupied));
        }
    }
}

// The lines and the squares between, as the ray sets give them.
TEST(SliderAttacks, BetweenAndLinesFollowTheRays) {
    EXPECT_EQ(BETWEEN[0][63], bishopAttacks(0, bitOf(63)) & ~bitOf(63));
    EXPECT_EQ(BETWEEN[4][60], RAY[NORTH][4] & ~bitOf(60));
    EXPECT_EQ(BETWEEN[4][5], SquareSet{0});
    EXPECT_EQ(BETWEEN[1][18], SquareSet{0});  // a knight's move apart
    for (int square = 0; square < 64; ++square) {
        EXPECT_EQ(DIAGONAL_LINES[square], bishopAttacks(square, 0));
        EXPECT_EQ(STRAIGHT_LINES[square], rookAttacks(square, 0));
        for (int other = 0; other < 64; ++other) {
            const SquareSet line = BETWEEN[square][other];
            EXPECT_EQ(line, BETWEEN[other][square]);
            // Squares on one line: as many between as the steps from one to the other, less one.
            const bool aligned = (queenAttacks(square, 0) & bitOf(other)) != 0;
            const int steps = std::max(std::abs(fileOf(square) - fileOf(other)),
                                       std::abs(rankOf(square) - rankOf(other)));
            EXPECT_EQ(countOf(line), aligned ? steps - 1 : 0) << square << " " << other;
            EXPECT_EQ(line & (bitOf(square) | bitOf(other)), SquareSet{0});
        }
    }
}

}  // namespace
}  // namespace tarn
