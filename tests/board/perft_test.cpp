/*
 * Walks trees of legal moves and compares the number of leaves with known counts. A slower walk of
 * its own also checks the position key and the undoing of moves at each node; perft then counts
 * the same positions one ply deeper, and to greater depths in the slow suite. A further walk
 * compares the capture generator with the full one. All of them change a single board in place, so
 * each makeMove needs its unmakeMove before the next sibling.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "board/board.h"
#include "board/perft.h"
#include "support/test_support.h"
#include "test_positions.h"

namespace tarn {
namespace {

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t leaves;
};

// A perft that also checks, at every node, that the kept key equals the computed one
// and that make and unmake leave the board as they found it.
std::uint64_t checkedPerft(Board& board, int depth) {
    // Stands before the depth test so that the leaves have their keys checked too.
    EXPECT_EQ(board.positionKey(), board.computeKey());
    // A position at depth 0 counts as one leaf; depth 1 therefore gives the number of legal moves.
    if (depth == 0) return 1;
    // Taken before the moves are generated, so a trace left on the board by generateMoves would
    // show up as well.
    const std::string before = test::describe(board);
    std::uint64_t leaves = 0;
    for (const Move& move : board.generateMoves()) {
        board.makeMove(move);
        leaves += checkedPerft(board, depth - 1);
        board.unmakeMove();
        EXPECT_EQ(test::describe(board), before);
    }
    return leaves;
}

class ShallowPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(ShallowPerft, MatchesTheKnownCountAtEveryCheckedNode) {
    const PerftCase& c = GetParam();
    const auto board = test::boardFromFen(c.fen);
    EXPECT_EQ(checkedPerft(*board, c.depth), c.leaves) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(Positions, ShallowPerft,
                         ::testing::Values(PerftCase{START, 3, 8902}, PerftCase{KIWIPETE, 2, 2039},
                                           PerftCase{ENDGAME, 4, 43238},
                                           PerftCase{PROMOTIONS, 3, 9467},
                                           PerftCase{TRICKY, 2, 1486}));

TEST(Perft, FastCountAgreesOneDeeper) {
    const PerftCase cases[] = {{START, 4, 197281},
                               {KIWIPETE, 3, 97862},
                               {ENDGAME, 5, 674624},
                               {PROMOTIONS, 4, 422333},
                               {TRICKY, 3, 62379}};
    for (const PerftCase& c : cases) {
        EXPECT_EQ(perft(*test::boardFromFen(c.fen), c.depth), c.leaves) << c.fen;
    }
}

// Every capture of the full list, in the same relative order, and nothing else.
TEST(Perft, CapturesAreTheCapturesOfTheFullListAlongATree) {
    // Counts the nodes compared, so that the test cannot pass on trees that were hardly walked.
    // KIWIPETE and TRICKY alone bring 2039 + 1486 = 3525 at the lowest level.
    int positions = 0;
    // The lambda receives itself as self because it cannot name itself in its body. It must return
    // void for the ASSERT macros, which leave only the current call; they stand before any
    // makeMove of that call, so the caller's unmakeMove still matches.
    const auto walk = [&](auto&& self, Board& board, int depth) -> void {
        MoveList captures;
        for (const Move& move : board.generateMoves()) {
            if (move.isCapture) captures.moves[static_cast<std::size_t>(captures.count++)] = move;
        }
        const MoveList generated = board.generateCaptures();
        ASSERT_EQ(generated.count, captures.count);
        for (int i = 0; i < generated.count; ++i) ASSERT_EQ(generated[i], captures[i]);
        ++positions;
        if (depth == 0) return;
        for (const Move& move : board.generateMoves()) {
            board.makeMove(move);
            self(self, board, depth - 1);
            board.unmakeMove();
        }
    };
    for (const char* fen : {KIWIPETE, PROMOTIONS, TRICKY, ENDGAME}) {
        walk(walk, *test::boardFromFen(fen), 2);
    }
    EXPECT_GT(positions, 4000);
}

// Together these cases count about 342 million leaves; the separate suite name lets a test filter
// leave them out.
TEST(PerftSlow, StandardPositionsToFullDepth) {
    const PerftCase cases[] = {{START, 6, 119060324},
                               {KIWIPETE, 5, 193690690},
                               {ENDGAME, 6, 11030083},
                               {PROMOTIONS, 5, 15833292},
                               {TRICKY, 4, 2103487}};
    for (const PerftCase& c : cases) {
        EXPECT_EQ(perft(*test::boardFromFen(c.fen), c.depth), c.leaves) << c.fen;
    }
}

}  // namespace
}  // namespace tarn
