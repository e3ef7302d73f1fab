#include <gtest/gtest.h>

#include <climits>

#include "board/fen.h"
#include "search_fixture.h"

namespace tarn::test {
namespace {

using SearchLimitsTest = SearchFixture;

TEST_F(SearchLimitsTest, CrowdedPositionsGiveALegalMoveAndLeaveTheBoardAsItWas) {
    const struct {
        const char* fen;
        int moves;
        int depth;
    } cases[] = {
        // The most moves a position has, for either side.
        {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 218, 3},
        {"r6r/3q4/1q4q1/4q3/2q4q/q4q2/PP1q4/KbnN1kb1 b - - 0 1", 215, 3},
        // Eight queens a side: long capture sequences in every quiescence.
        {"1q1q1q1k/q1q1q1q1/8/8/8/8/Q1Q1Q1Q1/1Q1Q1Q1K w - - 0 1", 85, 2},
        // Six pawns a side on the seventh: promotions at every ply of the search.
        {"k7/2PPPPPP/8/8/8/8/pppppp2/7K w - - 0 1", 26, 2},
    };
    for (const auto& c : cases) {
        position(c.fen);
        const std::string before = describe(*engine->board);
        EXPECT_EQ(engine->board->generateMoves().size(), c.moves) << c.fen;
        const Move result = think(*engine, 5000, c.depth);
        EXPECT_TRUE(isLegal(result)) << c.fen;
        EXPECT_EQ(describe(*engine->board), before) << c.fen;
        EXPECT_EQ(engine->search->ply, 0) << c.fen;
        EXPECT_LE(engine->maxPly, MAX_LINE - 1) << c.fen;
    }
}

// History entries that a long run has driven to the top stay there: they
// saturate, and the ordering still gives a move of the position.
TEST_F(SearchLimitsTest, HistoryAtItsBoundKeepsOrderingAndSaturates) {
    position(START_FEN);
    for (int colour : {WHITE, BLACK})
        for (int from = 0; from < 64; ++from)
            for (int to = 0; to < 64; ++to) addHistory(colour, from, to, INT_MAX - 1 - from);
    const Move result = think(*engine, 5000, 4);
    EXPECT_TRUE(isLegal(result));
    EXPECT_EQ(engine->depth, 4);
    for (int colour : {WHITE, BLACK})
        for (int from = 0; from < 64; ++from)
            for (int to = 0; to < 64; ++to) EXPECT_GE(historyScore(colour, from, to), INT_MAX - 64);
    resetHistory();
}

// The deepest and the most negative depth limits: the first runs until the
// clock (which jumps a minute at every reading) passes three minutes, the
// second searches depth 1.
TEST_F(SearchLimitsTest, ExtremeDepthLimits) {
    engine->search->clock = [this] { return now += 60000; };
    position(START_FEN);
    const Move deepest = think(*engine, 180000, INT_MAX);
    EXPECT_TRUE(isLegal(deepest));
    EXPECT_GE(engine->depth, 2);
    EXPECT_EQ(engine->search->ply, 0);

    const Move lowest = think(*engine, INT_MAX, INT_MIN);
    EXPECT_TRUE(isLegal(lowest));
    EXPECT_EQ(engine->depth, 1);
}

}  // namespace
}  // namespace tarn::test
