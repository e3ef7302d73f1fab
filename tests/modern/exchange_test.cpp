/*
 * Checks the static exchange code on small positions whose material balance can be worked out by
 * hand. The first test pins exchangeAtLeast, which answers only yes or no for a threshold, by
 * asking on both sides of the expected value. The second checks captureGain, which counts what the
 * move itself wins and no reply.
 */
#include "modern/exchange.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarn::test {
namespace {

// Each move's exchange value v: exchangeAtLeast holds at v and fails at v + 1.
TEST(Exchange, ValuesOfPositionsAndMoves) {
    // Values are from the side that moves, so a good capture by Black is positive too. A rook
    // taking a defended pawn gives 100 - 500 = -400. A promotion gains the new piece less the
    // pawn, 950 - 100 = 850, and if the king then takes the queen, 850 - 950 = -100.
    const struct {
        const char* name;
        const char* fen;
        const char* move;
        int value;
    } cases[] = {
        {"pawn takes a free knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 320},
        {"rook takes a defended pawn", "4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400},
        {"knight for knight", "4k3/8/2p5/3n4/8/4N3/8/4K3 w - - 0 1", "e3d5", 0},
        {"the rook behind takes back", "3r2k1/8/8/3p4/8/8/3R4/3R2K1 w - - 0 1", "d2d5", 100},
        {"bishop behind the pawn", "4k3/8/2r5/1P6/B7/8/8/4K3 w - - 0 1", "b5c6", 500},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
        {"free promotion", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", 850},
        {"promotion the king takes", "8/4Pk2/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", -100},
        {"under-promotion", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8N", 220},
        {"quiet move onto a pawn's square", "4k3/8/8/2p5/8/8/4N3/4K3 w - - 0 1", "e2d4", -320},
        {"quiet move to a safe square", "4k3/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2d4", 0},
        {"castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0},
        {"the king cannot take back", "4k3/5p2/8/8/2B5/8/8/4KQ2 w - - 0 1", "f1f7", 100},
        {"the king takes back", "4k3/5p2/8/8/8/8/8/4KQ2 w - - 0 1", "f1f7", -850},
        {"black takes first", "4k3/8/8/3p4/4N3/8/8/4K3 b - - 0 1", "d5e4", 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = boardFromFen(c.fen);
        const Move move = findMove(board->generateMoves(), c.move);
        EXPECT_TRUE(exchangeAtLeast(*board, move, c.value));
        EXPECT_FALSE(exchangeAtLeast(*board, move, c.value + 1));
    }
}

// captureGain is given the move without the board, so recaptures cannot lower it: e7d8Q counts 500
// + 850 although the king on e8 could take the queen.
TEST(Exchange, CaptureGainCountsTheVictimAndThePromotion) {
    const struct {
        const char* fen;
        const char* move;
        int gain;
    } cases[] = {
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8Q", 500 + 850},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8R", 500 + 400},
        {"4k3/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2d4", 0},
    };
    for (const auto& c : cases) {
        const auto board = boardFromFen(c.fen);
        EXPECT_EQ(captureGain(findMove(board->generateMoves(), c.move)), c.gain) << c.fen;
    }
}

}  // namespace
}  // namespace tarn::test
