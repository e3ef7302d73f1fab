#include "shell/computer_move.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "engine/engine.h"
#include "search/hash_table.h"
#include "search/search.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// An exact root entry, as an earlier search may leave, takes no cut-off at the
// root: the move played is one of this position, not of the previous think.
TEST(ComputerMoveTest, AMoveOfAnotherPositionIsNeverPlayed) {
    const auto engine = createEngine();
    newGame(*engine, true);
    const Move opening = thinkLegalMove(*engine, {180000, 2});
    EXPECT_TRUE(isLegalMove(*engine->board, opening));

    test::setUp(*engine->board, "7k/8/8/8/8/8/8/K5R1 w - - 0 1");
    const std::uint64_t key = engine->board->positionKey();
    engine->search->hashTable->storeNoMove(static_cast<std::uint32_t>(key),
                                           static_cast<std::uint32_t>(key >> 32), TERMINAL_DEPTH,
                                           10000, EXACT_BOUND);
    const Move move = thinkLegalMove(*engine, {180000, 2});
    EXPECT_FALSE(move.isEmpty());
    EXPECT_TRUE(isLegalMove(*engine->board, move));
}

}  // namespace
}  // namespace tarn
