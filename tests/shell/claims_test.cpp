#include "shell/claims.h"

#include <gtest/gtest.h>

#include <sstream>

#include "board/fen.h"
#include "shell/notation.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// The board after the moves of a line, written in coordinates.
std::unique_ptr<Board> after(std::string_view fen, const std::string& moves) {
    auto board = test::boardFromFen(fen);
    std::istringstream in(moves);
    for (std::string text; in >> text;) {
        const Move move = parseMove(*board, text);
        EXPECT_FALSE(move.isEmpty()) << text;
        board->makeMove(move);
    }
    return board;
}

TEST(ClaimsTest, ThreefoldRepetitionOfThePositionOnTheBoard) {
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
        EXPECT_EQ(isThreefoldRepetition(*after(START_FEN, c.moves)), c.threefold) << c.moves;
}

}  // namespace
}  // namespace tarn
