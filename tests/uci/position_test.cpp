/*
 * Checks that a FEN's move number and side to move become a count of earlier plies, first as a
 * plain number, then through its effect on evaluation and repetition detection.
 */
#include "uci/position_command.h"

#include <gtest/gtest.h>

#include "board/draw_rules.h"
#include "board/fen.h"
#include "eval/evaluation.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// Each full move before the current one counts two plies, and Black to move adds one: move 10
// gives 18 or 19. A missing or zero number counts as move 1.
TEST(UciPosition, MoveNumberGivesThePliesBefore) {
    const struct {
        const char* fen;
        int plies;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 3 10", 18},
        {"4k3/8/8/8/8/8/8/4K3 b - - 3 10", 19},
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0},
        {"4k3/8/8/8/8/8/8/4K3 b - -", 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", 0},
        // A move number no game reaches: enough plies for the evaluation, no more.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 999999999", 1024},
    };
    for (const auto& c : cases) EXPECT_EQ(pliesBeforeFen(c.fen), c.plies) << c.fen;
}

// From move 11 the opening is over for the evaluation, as in tarn-tool eval --plies 21;
// the stand-in plies hold no repetition.
TEST(UciPosition, FenMoveNumberEndsTheOpening) {
    // Ends before the move number, so each use appends its own; with Black to move, 11 gives 2 *
    // 10 + 1 = 21 plies.
    const std::string placement =
        "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R b KQkq - 3 ";
    const Evaluation evaluation{EvaluationParameters{}};
    auto board = test::boardFromFen(START_FEN);
    ASSERT_FALSE(setPosition(*board, "position fen " + placement + "1").problem);
    const int opening = evaluation.evaluate(*board);
    ASSERT_FALSE(setPosition(*board, "position fen " + placement + "11").problem);
    EXPECT_EQ(board->undoCount, 21);
    const int later = evaluation.evaluate(*board);
    EXPECT_NE(later, opening);

    // Blank undo entries set by hand score the same, so the evaluation depends on their count, not
    // their contents.
    auto counted = test::boardFromFen(placement + "11");
    counted->undoStack.resize(21);
    counted->undoCount = 21;
    EXPECT_EQ(evaluation.evaluate(*counted), later);

    // The current position counts itself, hence 1.
    EXPECT_EQ(repetitionCount(*board), 1);
    EXPECT_FALSE(isRepetition(*board, board->positionKey()));
    // Both knights go home and return, restoring the position with Black to move; one earlier
    // occurrence is enough.
    ASSERT_FALSE(
        setPosition(*board, "position fen " + placement + "11 moves f6g8 f3g1 g8f6 g1f3").problem);
    EXPECT_TRUE(isRepetition(*board, board->positionKey()));
}

}  // namespace
}  // namespace tarn
