#include "board/draw_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// Each undo entry holds the key of the position before its ply: the count is
// of the position in which the last move was made.
TEST(Repetition, CountOfThePositionBeforeTheLastPly) {
    const std::string shuffle = "g1f3 g8f6 f3g1 f6g8 ";
    const struct {
        std::string moves;
        int count;
    } cases[] = {
        {"", 0},  // an empty stack
        {"e2e4", 1},
        {shuffle + shuffle, 2},
        {shuffle + shuffle + shuffle, 3},
        {shuffle + shuffle + shuffle + "e2e4", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repetitionCount(*test::boardAfter(START_FEN, c.moves)), c.count) << c.moves;
}

TEST(Repetition, ThreefoldOfThePositionOnTheBoard) {
    const std::string shuffle = "g1f3 g8f6 f3g1 f6g8 ";
    const struct {
        std::string moves;
        bool threefold;
    } cases[] = {
        {"", false},
        {shuffle, false},                     // the start twice
        {shuffle + shuffle, true},            // the start three times
        {shuffle + shuffle + "e2e4", false},  // a new position after the third
        {shuffle + shuffle + "g1f3", true},   // Nf3 stands there a third time
        {shuffle + "g1f3 g8f6 f3g1 f6g8 g1f3 b8c6", false},
        {"e2e4 e7e5 " + shuffle + "g1f3 g8f6 f3g1", false},  // side to move differs
    };
    for (const auto& c : cases)
        EXPECT_EQ(isThreefoldRepetition(*test::boardAfter(START_FEN, c.moves)), c.threefold)
            << c.moves;
}

TEST(InsufficientMaterial, BareKingsOrOneMinorPieceOfEitherSide) {
    const struct {
        const char* fen;
        bool insufficient;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1K3 b - - 0 1", true},
        {"2n1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/2N1K3 w - - 0 1", false},  // a minor piece each
        {"4k3/8/8/8/8/8/8/1BB1K3 w - - 0 1", false},   // two bishops mate
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
        {"3qk3/8/8/8/8/8/8/2N1K3 w - - 0 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insufficientMaterial(*test::boardFromFen(c.fen)), c.insufficient) << c.fen;
}

// The piece sets the rule reads follow the moves both ways.
TEST(InsufficientMaterial, FollowsACaptureAndItsTakeBack) {
    const auto board = test::boardFromFen("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
    EXPECT_FALSE(insufficientMaterial(*board));
    board->makeMove(test::findMove(board->generateMoves(), "e1d2"));
    EXPECT_TRUE(insufficientMaterial(*board));
    board->unmakeMove();
    EXPECT_FALSE(insufficientMaterial(*board));
}

TEST(Repetition, LooksBackToTheLastIrreversiblePly) {
    struct Case {
        const char* moves;
        bool repeated;
    };
    const Case cases[] = {
        {"g1f3 g8f6 f3g1 f6g8", true},
        {"g1f3 g8f6 f3g1", false},
        {"e2e3 e7e6 g1f3 g8f6 f3g1 f6g8", true},
        {"e2e4 e7e5 g1f3 g8f6 f3g1 f6g8", false},  // the en-passant file differs
        // The start position again, but behind two null moves.
        {"g1f3 null f3g1 null", false},
    };
    for (const Case& c : cases) {
        const auto board = test::boardAfter(START_FEN, c.moves);
        EXPECT_EQ(isRepetition(*board, board->positionKey()), c.repeated) << c.moves;
    }
    const auto board = test::boardAfter(START_FEN, "g1f3 null f3g1 null");
    EXPECT_EQ(board->undoStack[0].key, board->positionKey());
}

}  // namespace
}  // namespace tarn
