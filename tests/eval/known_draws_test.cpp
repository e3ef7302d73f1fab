/*
 * Checks the factor that shrinks the evaluation in endings that are drawn or nearly so. A table
 * pairs each position with its expected scale, where 0 wipes the score out and FULL_SCALE leaves
 * it alone; the last check applies a scale to an actual score.
 */
#include "eval/known_draws.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarn {
namespace {

TEST(KnownDraws, ScalesTheEndingsThatCannotBeWon) {
    // Several rows are near twins: moving the king from g8 to f8 turns a scale of 4 into
    // FULL_SCALE, so a condition dropped from drawScale shows up here.
    const struct {
        const char* fen;
        int scale;
        const char* why;
    } cases[] = {
        {"8/8/3K1k2/8/3N4/5N2/8/8 b - - 0 78", 0, "two knights, the last pawn taken"},
        {"8/8/3K1k2/4N3/3N4/5p2/8/8 w - - 0 78", FULL_SCALE, "two knights against a pawn"},
        {"8/8/8/4k3/8/8/2n5/1B2K3 w - - 0 1", 0, "a minor piece each"},
        {"8/8/8/4k3/8/8/8/1BN1K3 w - - 0 1", FULL_SCALE, "bishop and knight mate"},
        {"8/8/8/4k3/8/8/8/1BB1K3 w - - 0 1", FULL_SCALE, "two bishops mate"},
        {"8/5k2/8/8/8/8/3n4/RN2K3 w - - 0 1", FULL_SCALE, "a rook is more than a minor"},
        {"7k/3K4/8/8/7P/3B4/8/8 w - - 5 81", 0, "the wrong bishop, the king in the corner"},
        {"4B3/3K4/5k2/8/7P/8/8/8 w - - 5 81", FULL_SCALE, "the king not in the corner yet"},
        {"6k1/3K4/8/4b3/7P/8/8/8 w - - 5 81", FULL_SCALE, "the right bishop"},
        {"8/8/8/8/p3k3/3b4/1K6/8 w - - 0 1", 0, "Black's wrong bishop"},
        {"k7/8/1K6/P7/P7/8/8/8 w - - 0 1", 0, "doubled rook pawns"},
        {"7k/8/8/8/6P1/8/8/6K1 w - - 0 1", FULL_SCALE, "a knight pawn"},
        {"6k1/8/2R3P1/7K/6P1/8/8/r7 w - - 3 60", 4, "rook and doubled pawns, the king in front"},
        {"5k2/8/2R3P1/7K/6P1/8/8/r7 w - - 3 60", FULL_SCALE, "the king off the file"},
        {"6k1/8/2R3P1/7K/5P2/8/8/r7 w - - 3 60", FULL_SCALE, "pawns on two files"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", FULL_SCALE, "the start"},
    };
    for (const auto& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        EXPECT_EQ(drawScale(*board), c.scale) << c.why << ": " << c.fen;
    }
    // Index 12 is the row with scale 4, where 640 shrinks to 40, a sixteenth. A row inserted above
    // it shifts the index.
    EXPECT_EQ(scaledByKnownDraws(*test::boardFromFen(cases[12].fen), 640), 40);
}

}  // namespace
}  // namespace tarn
