/*
 * Compares two mate queries with known answers: isCheckmate on a position reached by playing a
 * move text, and checkmates on a board plus one candidate move. Boards and moves come from the
 * shared test helpers. The second test also describes the board before and after its first two
 * queries, so one that left its trial move on the board would fail.
 */
#include "board/checkmate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "board/fen.h"
#include "support/test_support.h"

namespace tarn {
namespace {

constexpr std::string_view START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Checkmate, NeedsCheckAndNoMove) {
    const struct {
        std::string_view fen;
        std::string moves;
        bool mate;
    } cases[] = {
        {START, "f2f3 e7e5 g2g4 d8h4", true},
        {START, "f2f3 e7e5 g2g4", false},
        {START, "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7", true},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", false},  // stalemate
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "", false},
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "a1a8", true},
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "a1a7", false},
    };
    // With the king on g6 covering g7 and h7, a1a8 checks along the whole eighth rank and mates;
    // a1a7 gives no check.
    for (const auto& c : cases)
        EXPECT_EQ(isCheckmate(*test::boardAfter(c.fen, c.moves)), c.mate)
            << c.fen << " " << c.moves;
}

// The move is made on a copy; one that is not legal here mates nothing.
TEST(Checkmate, AMoveMatesOnlyWhenItIsLegalAndLeavesMate) {
    const auto board = test::boardFromFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
    const std::string before = test::describe(*board);
    const MoveList legal = board->generateMoves();
    EXPECT_TRUE(checkmates(*board, test::findMove(legal, "a1a8")));
    EXPECT_FALSE(checkmates(*board, test::findMove(legal, "a1a7")));
    EXPECT_EQ(test::describe(*board), before);

    // Another position's rook move that would mate here; b1 is empty.
    Move otherPosition = test::findMove(legal, "a1a8");
    // Squares count from a1 = 0 along the ranks, so 1 is b1 and 57 = 7 * 8 + 1 is b8.
    otherPosition.from = 1;
    otherPosition.to = 57;
    EXPECT_FALSE(checkmates(*board, otherPosition));
    EXPECT_FALSE(checkmates(*board, Move{}));
}

}  // namespace
}  // namespace tarn
