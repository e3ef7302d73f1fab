#include <gtest/gtest.h>

#include "board/board.h"
#include "classic/search.h"
#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// The returned result and the fields the root search leaves must tell the same story,
// also when the time runs out and the last finished line stands.
TEST(RootResultTest, AgreesWithTheFieldsItLeavesFinishedOrAborted) {
    Board board;
    setUp(board, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    HashTable table;
    Search search{EvaluationParameters{}, table};
    search.clock = [] { return std::int64_t{1000}; };

    const RootResult finished = search.searchRoot(board, 3, -MATE_SCORE, MATE_SCORE, NO_DEADLINE);
    EXPECT_FALSE(finished.aborted);
    EXPECT_FALSE(finished.best.isEmpty());
    EXPECT_EQ(finished.best, search.pv[0]);
    EXPECT_EQ(finished.maxPly, search.maxPly);
    EXPECT_EQ(finished.nodes, search.nodes);
    EXPECT_GT(finished.nodes, 0);

    // A deadline already past stops the next search at its first node.
    const RootResult aborted = search.searchRoot(board, 4, -MATE_SCORE, MATE_SCORE, 0);
    EXPECT_TRUE(aborted.aborted);
    EXPECT_TRUE(search.aborted);
    EXPECT_EQ(aborted.best, finished.best);
    EXPECT_EQ(aborted.best, search.pv[0]);
    EXPECT_EQ(search.ply, 0);
}

}  // namespace
}  // namespace tarn::test
