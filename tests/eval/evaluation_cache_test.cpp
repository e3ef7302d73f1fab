#include "eval/evaluation_cache.h"

#include <gtest/gtest.h>

#include <random>

#include "board/board.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// A cache that replaces all the time and the default one: every answer, hit or not, is
// the evaluation's, and a second asking is a hit with the same score.
class CacheEquivalence {
  public:
    void check(const Board& board) {
        const std::int32_t expected = plain_.evaluate(board);
        for (const Evaluation* cached : {&tiny_, &large_}) {
            ASSERT_EQ(cached->evaluateCached(board), expected) << test::describe(board);
            std::int32_t stored = 0;
            ASSERT_TRUE(cached->cache.find(board.positionKey(), board.undoCount < 20, stored));
            ASSERT_EQ(stored, expected);
            ASSERT_EQ(cached->evaluateCached(board), expected);
        }
        ++checked;
    }

    int checked = 0;

  private:
    const Evaluation plain_{EvaluationParameters{}, 0, 0};
    const Evaluation tiny_{EvaluationParameters{}, PAWN_TABLE_ENTRIES, 4};
    const Evaluation large_{EvaluationParameters{}};
};

TEST(EvaluationCache, HitsEqualTheEvaluationAtEveryNodeOfPerftTrees) {
    CacheEquivalence equivalence;
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                            "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"}) {
        const auto board = test::boardFromFen(fen);
        test::walkTree(*board, 3, [&](Board& node) { equivalence.check(node); });
    }
    EXPECT_GT(equivalence.checked, 100000);
}

// Random games pass the twentieth ply, where the same placement scores differently.
TEST(EvaluationCache, HitsEqualTheEvaluationOverRandomGames) {
    CacheEquivalence equivalence;
    std::mt19937 random(515);
    test::walkRandomGames(random, 200, 300,
                          {.position = [&](Board& board) { equivalence.check(board); }});
    EXPECT_GT(equivalence.checked, 20000);
}

// The same position before and after the twentieth ply: two entries, neither taken for
// the other.
TEST(EvaluationCache, TheOpeningConditionIsPartOfTheKey) {
    const Evaluation evaluation{EvaluationParameters{}};
    const auto board = test::boardFromFen("4k3/3r2n1/5r2/4N3/8/8/8/K7 w - - 0 1");
    board->undoCount = 19;
    const std::int32_t opening = evaluation.evaluateCached(*board);
    board->undoCount = 20;
    const std::int32_t later = evaluation.evaluateCached(*board);
    EXPECT_NE(opening, later);
    EXPECT_EQ(later, evaluation.evaluate(*board));
    board->undoCount = 19;
    EXPECT_EQ(evaluation.evaluateCached(*board), opening);
}

TEST(EvaluationCache, SlotsKeepTheLastPositionStored) {
    EvaluationCache cache(2);
    std::int32_t score = 0;
    EXPECT_FALSE(cache.find(0, false, score));  // an empty slot holds no key, not even 0
    cache.store(0x100000000ULL, false, 7);
    cache.store(0x300000000ULL, false, 9);  // the same slot
    EXPECT_FALSE(cache.find(0x100000000ULL, false, score));
    ASSERT_TRUE(cache.find(0x300000000ULL, false, score));
    EXPECT_EQ(score, 9);
    EXPECT_FALSE(cache.find(0x300000000ULL, true, score));
    EXPECT_FALSE(EvaluationCache(0).find(0, false, score));
}

}  // namespace
}  // namespace tarn
