#include "modern/move_history.h"

#include <gtest/gtest.h>

#include "search/search_constants.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class MoveHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto board = boardFromFen(START);
        const MoveList moves = board->generateMoves();
        knight = findMove(moves, "g1f3");
        pawn = findMove(moves, "e2e4");
    }
    // Tables of 1.5 MB: on the heap.
    std::unique_ptr<MoveHistory> history = std::make_unique<MoveHistory>();
    Move knight;
    Move pawn;
};

TEST_F(MoveHistoryTest, ABonusRaisesAndAMalusLowersOnlyThatMove) {
    history->updateQuiet(knight, 400);
    EXPECT_EQ(history->quietScore(knight), 400);
    EXPECT_EQ(history->quietScore(pawn), 0);
    history->updateQuiet(knight, -400);
    EXPECT_LT(history->quietScore(knight), 400);
    history->updateQuiet(pawn, -400);
    EXPECT_EQ(history->quietScore(pawn), -400);

    const int before = MoveHistory::pieceSquare(pawn);
    history->updateContinuation(before, knight, 300);
    EXPECT_EQ(history->continuationScore(before, knight), 300);
    EXPECT_EQ(history->continuationScore(MoveHistory::pieceSquare(knight), knight), 0);
    // No move before (the root, or after a null move): nothing is kept or read.
    history->updateContinuation(-1, knight, 300);
    EXPECT_EQ(history->continuationScore(-1, knight), 0);

    history->clear();
    EXPECT_EQ(history->quietScore(knight), 0);
    EXPECT_EQ(history->continuationScore(before, knight), 0);
}

// However often the largest bonus or malus comes, an entry stays within the limit,
// and three of them stay below the killers' order values.
TEST_F(MoveHistoryTest, EntriesStayWithinTheLimit) {
    const int largest = HISTORY_BONUS_CAP.value;
    const int before = MoveHistory::pieceSquare(pawn);
    for (int i = 0; i < 1000; ++i) {
        history->updateQuiet(knight, largest);
        history->updateContinuation(before, knight, largest);
        history->updateQuiet(pawn, -largest);
        ASSERT_LE(history->quietScore(knight), MoveHistory::HISTORY_LIMIT);
        ASSERT_GE(history->quietScore(pawn), -MoveHistory::HISTORY_LIMIT);
    }
    EXPECT_GT(history->quietScore(knight), MoveHistory::HISTORY_LIMIT * 9 / 10);
    EXPECT_LT(history->quietScore(pawn), -MoveHistory::HISTORY_LIMIT * 9 / 10);
    EXPECT_LE(history->continuationScore(before, knight), MoveHistory::HISTORY_LIMIT);
}

}  // namespace
}  // namespace tarn::test
