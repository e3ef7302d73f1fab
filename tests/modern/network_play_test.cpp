#include <gtest/gtest.h>

#include <memory>

#include "board/random.h"
#include "modern/modern_search.h"
#include "nnue/random_network.h"
#include "search/hash_table.h"
#include "support/test_support.h"

namespace tarn {
namespace {

constexpr const char* MIDDLEGAME =
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";

struct Outcome {
    Move best;
    int score = 0;
    std::int64_t nodes = 0;
    std::uint64_t keyAfter = 0;
};

Outcome think(ModernSearch& search, int depth) {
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
    EXPECT_NE(first.nodes, handWritten.nodes);
    // Nothing of one think's line is left in the accumulators for the next.
    EXPECT_EQ(second.nodes, first.nodes);
    EXPECT_EQ(second.best, first.best);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(first.keyAfter, handWritten.keyAfter);

    search.setNetwork(nullptr);
    EXPECT_EQ(think(search, 7).nodes, handWritten.nodes);
}

}  // namespace
}  // namespace tarn
