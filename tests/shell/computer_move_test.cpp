#include "shell/computer_move.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/notation.h"
#include "engine/engine.h"
#include "engine/think.h"
#include "search/hash_table.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// An exact root entry without a move, as an earlier search may leave, takes no
// cut-off at the root: the move played is one of this position.
TEST(ComputerMoveTest, AMoveOfAnotherPositionIsNeverPlayed) {
    const auto engine = createEngine();
    newGame(*engine, true);
    const Move opening = thinkLegalMove(*engine, {180000, 2});
    EXPECT_TRUE(isLegalMove(*engine->board, opening));

    test::setUp(*engine->board, "7k/8/8/8/8/8/8/K5R1 w - - 0 1");
    const std::uint64_t key = engine->board->positionKey();
    engine->hashTable().storeNoMove(static_cast<std::uint32_t>(key),
                                    static_cast<std::uint32_t>(key >> 32), MAX_DEPTH, 10000,
                                    EXACT_BOUND);
    const Move move = thinkLegalMove(*engine, {180000, 2});
    EXPECT_FALSE(move.isEmpty());
    EXPECT_TRUE(isLegalMove(*engine->board, move));
}

// Every white move walks into a mate the first search sees, so no root move
// raises alpha and row 0 keeps the move of the previous think (or the empty
// move of a fresh engine): the one way think answers with a move that cannot
// be played here. The guard plays the only legal move instead.
TEST(ComputerMoveTest, TheGuardReplacesAMoveThinkLeftFromAnEarlierPosition) {
    constexpr const char* EVERY_MOVE_IS_MATED = "4k3/8/8/8/8/6p1/r5P1/7K w - - 0 1";
    for (const bool thoughtBefore : {false, true}) {
        const auto engine = createEngine();
        newGame(*engine, true);
        if (thoughtBefore) think(*engine, 180000, 2);
        test::setUp(*engine->board, EVERY_MOVE_IS_MATED);
        const Move answer = think(*engine, 180000, 2);
        EXPECT_FALSE(isLegalMove(*engine->board, answer)) << moveToText(answer);
        EXPECT_EQ(answer.score, -10000);
        EXPECT_EQ(moveToText(thinkLegalMove(*engine, {180000, 2})), "h1g1");
    }
}

}  // namespace
}  // namespace tarn
