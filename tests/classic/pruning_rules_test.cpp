/*
 * Calls the rules for null moves and search extensions directly, without running a search. Ply,
 * check, material and move count are passed in as plain arguments, while earlier moves are read
 * from the board, so some cases play moves first. The last test compares the material count with a
 * scan of all squares over random games.
 */
#include "classic/pruning_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "eval/evaluation_parameters.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// Indexed by piece number, pawn first and king last. Both objects are static, so the returned
// pointer stays valid; parameters has to come first because values is filled from it.
const std::int32_t* defaultValues() {
    static const EvaluationParameters parameters;
    static const std::int32_t values[6] = {parameters.pawnValue,   parameters.knightValue,
                                           parameters.bishopValue, parameters.rookValue,
                                           parameters.queenValue,  parameters.kingValue};
    return values;
}

TEST(SearchRules, NullMoveNeedsPlyTwoNoCheckNoNullBeforeAndMaterialAboveAThousand) {
    struct Case {
        const char* fen;
        int material;
        bool allowed;
    };
    // The pieces weigh 330 for a knight, 350 for a bishop, 520 for a rook and 1200 for a queen.
    // Rook and bishop make 870, too little; adding the knight makes 1200. The three pawns of the
    // first case add nothing.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/PPP5/3QK3 w - - 0 1", 1200, true},  // a lone queen
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 1040, true},    // two rooks
        {"4k3/8/8/8/8/8/8/R3KB2 w - - 0 1", 870, false},    // rook and bishop
        {"4k3/8/8/8/8/8/8/RN2KB2 w - - 0 1", 1200, true},   // rook, knight, bishop
    };
    for (const Case& c : cases) {
        const auto board = boardFromFen(c.fen);
        const int material = nonPawnMaterialOf(*board, WHITE, defaultValues());
        EXPECT_EQ(material, c.material) << c.fen;
        EXPECT_EQ(nullMoveAllowed(*board, 2, false, material), c.allowed) << c.fen;
    }
    const auto board = boardFromFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_FALSE(nullMoveAllowed(*board, 0, false, 1200));
    EXPECT_FALSE(nullMoveAllowed(*board, 1, false, 1200));
    EXPECT_FALSE(nullMoveAllowed(*board, 2, true, 1200));
    // Two null moves give the turn back to White, so the material and the other arguments still
    // fit and only the moves on the board can forbid a third.
    board->makeNullMove();
    board->makeNullMove();
    EXPECT_FALSE(nullMoveAllowed(*board, 2, false, 1200)) << "twice in a row";
}

TEST(SearchRules, NullMoveDepthGoesToQuiescenceUpToThree) {
    // Depths 4 and 5 lose three plies, depths 6 and 9 lose four.
    const int depths[][2] = {{1, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 2}, {9, 5}};
    for (const auto& [depth, reduced] : depths) EXPECT_EQ(nullMoveDepth(depth), reduced) << depth;
}

TEST(SearchRules, ExtensionsAndTheirPlyBound) {
    struct Case {
        const char* fen;
        const char* moves;  // the last one is the move judged
        int ply;
        int iterationDepth;
        bool inCheck;
        bool threat;
        int moveCount;
        int expected;
    };
    const char* knights = "4k3/8/4p3/3n4/8/2N5/8/4K3 w - - 0 1";
    const char* bishop = "4k3/8/4p3/3b4/8/2N5/8/4K3 w - - 0 1";
    const char* pawn = "4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1";
    const char* seventh = "4k3/8/3P4/8/8/8/8/4K3 w - - 0 1";
    // The ply bound is inclusive: with iteration depth 3, ply 8 still extends and ply 9 does not.
    // A check gives one ply, and a check with a single move gives two.
    const Case cases[] = {
        {knights, "c3b5", 2, 1, false, false, 2, 0},
        {knights, "c3b5", 2, 1, true, false, 2, 1},
        {knights, "c3b5", 2, 1, false, true, 2, 1},
        {knights, "c3b5", 2, 1, true, false, 1, 2},
        {knights, "c3b5", 3, 1, true, false, 1, 0},  // beyond 2^1
        {knights, "c3b5", 8, 3, true, false, 2, 1},
        {knights, "c3b5", 9, 3, true, false, 2, 0},  // beyond 2^3
        {seventh, "d6d7", 2, 2, false, false, 2, 1},
        {knights, "c3d5 e6d5", 2, 2, false, false, 2, 1},  // knight takes knight, retaken
        {bishop, "c3d5 e6d5", 2, 2, false, false, 2, 0},   // 330 for 350 is no even trade
        {pawn, "c3d5 e6d5", 2, 2, false, false, 2, 0},     // a pawn was taken
        {knights, "c3d5 e8d7", 2, 2, false, false, 2, 0},  // not on the same square
    };
    for (const Case& c : cases) {
        const auto board = boardAfter(c.fen, c.moves);
        // The judged move has already been played, so it is the top entry of the undo stack, with
        // the capture it may answer just below it.
        const Move& last = board->undoStack[static_cast<std::size_t>(board->undoCount - 1)].move;
        EXPECT_EQ(extension(*board, last, c.ply, c.iterationDepth, c.inCheck, c.threat, c.moveCount,
                            defaultValues()),
                  c.expected)
            << c.fen << " " << c.moves << " ply " << c.ply;
    }
}

// The material the null-move rule reads, counted from the square sets, equals the sum
// over the 64 squares at every position of seeded random games.
TEST(MaterialCount, CountFromTheSetsEqualsTheScanOverRandomGames) {
    // All six weights differ and the king's is not zero, so mistaking one kind of piece for
    // another, or leaving out a king, changes the sum.
    const std::int32_t values[6] = {100, 310, 330, 500, 950, 3};
    std::mt19937 random(5);
    const auto sameCount = [&](Board& board) {
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            int scanned = 0;
            for (int square = 0; square < 64; ++square) {
                if (board.colours[square] == colour && board.pieces[square] != PAWN)
                    scanned += values[board.pieces[square]];
            }
            // A failed ASSERT returns from this lambda only; the walk through the games is not
            // ended by it.
            ASSERT_EQ(nonPawnMaterialOf(board, colour, values), scanned) << describe(board);
        }
    };
    walkRandomGames(random, 100, 300, {.position = sameCount});
}

}  // namespace
}  // namespace tarn::test
