/*
 * Checks that a search can swap its hand-written evaluation for a network and back, that such
 * thinks repeat exactly, and that helper threads can play the network too. Most thinks go through
 * one helper that starts each from the same state, so that node counts can be compared. A last
 * test uses a network that counts only material to show that drawn endings still score near zero.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/notation.h"
#include "board/random.h"
#include "modern/modern_search.h"
#include "nnue/random_network.h"
#include "support/test_support.h"

namespace tarn {
namespace {

constexpr const char* MIDDLEGAME =
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";

// What one think leaves behind; keyAfter is the board's key once the think has returned, so it
// differs if a move was left unmade or not taken back.
struct Outcome {
    Move best;
    int score = 0;
    std::int64_t nodes = 0;
    std::uint64_t keyAfter = 0;
};

Outcome think(ModernSearch& search, int depth) {
    // The board's keys come from the generator, so seeding must come before the board is built.
    // History and table are cleared because a reused search would otherwise start from what its
    // last think learned, and node counts could differ.
    seedRandom(1);
    const auto board = test::boardFromFen(MIDDLEGAME);
    ThinkLimits limits;
    limits.depth = depth;
    search.clearHistory();
    search.clearTable();
    const ModernResult result = search.think(*board, limits);
    return {result.best, result.score, result.nodes, board->positionKey()};
}

TEST(NetworkPlay, TheSearchPlaysTheNetworkAndRepeatsExactly) {
    ModernSearch search{EvaluationParameters{}, 1 << 20};
    const Outcome handWritten = think(search, 7);

    search.setNetwork(std::make_shared<const nnue::Network>(test::randomNetwork(32, 2, 3)));
    const Outcome first = think(search, 7);
    const Outcome second = think(search, 7);
    // A different node count shows that the network really steers the search.
    EXPECT_NE(first.nodes, handWritten.nodes);
    // Nothing of one think's line is left in the accumulators for the next.
    EXPECT_EQ(second.nodes, first.nodes);
    EXPECT_EQ(second.best, first.best);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(first.keyAfter, handWritten.keyAfter);

    search.setNetwork(nullptr);
    EXPECT_EQ(think(search, 7).nodes, handWritten.nodes);
}

// Helpers share the network read-only, each with accumulators of its own.
TEST(NetworkPlay, HelpersPlayTheSameNetwork) {
    ModernSearch search{EvaluationParameters{}};
    search.setNetwork(std::make_shared<const nnue::Network>(test::randomNetwork(32, 2, 4)));
    search.setHelpers(2);
    const Outcome run = think(search, 8);
    // The same seed as in think gives this fresh board the same keys, without which comparing its
    // key with keyAfter would mean nothing.
    seedRandom(1);
    const auto board = test::boardFromFen(MIDDLEGAME);
    EXPECT_TRUE(test::findMove(board->generateMoves(), moveToText(run.best)) == run.best);
    EXPECT_EQ(run.keyAfter, board->positionKey());
}

// Counts material from each side: unit 0 its own, unit 1 the other's, so that the
// output says the side with more is winning by a wide margin.
nnue::Network materialNetwork() {
    constexpr int VALUES[6] = {50, 60, 60, 100, 180, 0};
    nnue::Network net = nnue::Network::zeros(32, 1);
    for (int piece = PAWN; piece <= KING; ++piece) {
        for (int square = 0; square < 64; ++square) {
            const auto value = static_cast<std::int16_t>(VALUES[piece]);
            // Each input has a row of 32 weights, one for each hidden unit. For piece 1 on square
            // 10, its own side's weight is at (64 + 10) * 32 = 2368, and the other side's at (384
            // + 74) * 32 + 1 = 14657.
            net.inputWeights[static_cast<std::size_t>(piece * 64 + square) * 32 + 0] = value;
            net.inputWeights[static_cast<std::size_t>(384 + piece * 64 + square) * 32 + 1] = value;
        }
    }
    // The second half of the output weights reads the other side's view, where own and other are
    // swapped, so its signs are swapped as well. An extra piece of the first view's side raises
    // unit 0 there and unit 1 in the second view, and both push the output up.
    net.outputWeights[0] = 127;
    net.outputWeights[1] = -127;
    net.outputWeights[32 + 0] = -127;
    net.outputWeights[32 + 1] = 127;
    return net;
}

TEST(NetworkPlay, KnownDrawsScoreAsDrawsWhateverTheNetworkSays) {
    ModernSearch search{EvaluationParameters{}, 1 << 20};
    search.setNetwork(std::make_shared<const nnue::Network>(materialNetwork()));
    const char* drawn[] = {
        "8/8/3K1k2/8/3N4/5N2/8/8 b - - 0 78",
        "4B3/3K4/5k2/8/7P/8/8/8 w - - 5 81",
        "6k1/8/2R3P1/7K/6P1/8/8/r7 w - - 3 60",
    };
    for (const char* fen : drawn) {
        seedRandom(1);
        const auto board = test::boardFromFen(fen);
        ThinkLimits limits;
        limits.depth = 10;
        search.clearTable();
        const ModernResult result = search.think(*board, limits);
        // The score is from the side to move, which is the weaker side in the first position and
        // the stronger in the others, so the bound is on its size.
        EXPECT_LE(std::abs(result.score), 60) << fen;
    }
    // The same network sees the winning side well ahead where the ending is not drawn.
    seedRandom(1);
    // Two knights alone are in the drawn list above; here a pawn is added, and White, the stronger
    // side, is to move, so the score must be positive.
    const auto won = test::boardFromFen("8/8/3K1k2/4N3/3N4/8/5P2/8 w - - 0 1");
    ThinkLimits limits;
    limits.depth = 6;
    EXPECT_GT(search.think(*won, limits).score, 300);
}

}  // namespace
}  // namespace tarn
