#include "board/legal_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "support/test_support.h"

namespace tarn {
namespace {

constexpr std::string_view START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Square index of a name such as "e2".
std::int8_t square(std::string_view name) {
    return static_cast<std::int8_t>((name[1] - '1') * 8 + (name[0] - 'a'));
}

// A line by its texts. Each move is the generated one while the line stays
// legal; after that, and for a text no legal move has, a bare from-to move
// as a stale table row would hold it ("a1a1" is the empty move).
std::vector<Move> line(std::string_view fen, const std::vector<std::string>& texts) {
    const auto board = test::boardFromFen(fen);
    std::vector<Move> moves;
    bool legalSoFar = true;
    for (const std::string& text : texts) {
        Move move;
        const MoveList legal = board->generateMoves();
        for (const Move& m : legal)
            if (moveToText(m) == text) move = m;
        legalSoFar = legalSoFar && !move.isEmpty();
        if (legalSoFar) {
            board->makeMove(move);
        } else if (move.isEmpty()) {
            move.from = square(text.substr(0, 2));
            move.to = square(text.substr(2, 2));
        }
        moves.push_back(move);
    }
    return moves;
}

TEST(LegalPrefix, StopsAtTheFirstMoveNotLegalWhereTheLineHasGot) {
    struct Case {
        std::string_view fen;
        std::vector<std::string> moves;
        int prefix;
    };
    const Case cases[] = {
        {START, {}, 0},
        {START, {"e2e4", "e7e5", "g1f3"}, 3},
        // The empty move a hash hit appends.
        {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1",
         {"f8c5", "d4c5", "f6b6", "c5d5", "b6d6", "a1a1"},
         5},
        // Legal at the root, not where the line has got: white has just moved e2e4.
        {START, {"e2e4", "e2e4"}, 1},
        // A move of another position altogether.
        {START, {"a6b5", "e2e4"}, 0},
        // The named promotion piece is the one played: a knight on e8 guards g7.
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", {"e7e8N", "h8g7"}, 1},
        {"7k/4P3/8/8/8/8/8/K7 w - - 0 1", {"e7e8Q", "h8g7"}, 2},
    };
    for (const Case& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        const std::string before = test::describe(*board);
        const std::vector<Move> moves = line(c.fen, c.moves);
        EXPECT_EQ(legalPrefix(*board, moves), c.prefix) << c.fen;
        EXPECT_EQ(test::describe(*board), before);
    }
}

TEST(IsLegalMove, ComparesSquaresAndPromotion) {
    const auto board = test::boardFromFen("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
    Move promotion;
    promotion.from = 52;
    promotion.to = 60;
    promotion.isPromotion = 1;
    promotion.promotionPiece = KNIGHT;
    EXPECT_TRUE(isLegalMove(*board, promotion));
    promotion.promotionPiece = KING;
    EXPECT_FALSE(isLegalMove(*board, promotion));
    promotion.isPromotion = 0;
    promotion.promotionPiece = 0;
    EXPECT_FALSE(isLegalMove(*board, promotion));
    EXPECT_FALSE(isLegalMove(*board, Move{}));
}

// A legal answer stays as it came; any other gives way to the first generated
// move, and only a position without moves answers the empty move.
TEST(LegalOrFirstMove, KeepsALegalMoveAndReplacesAnyOther) {
    struct Case {
        std::string_view fen;
        std::vector<std::string> answer;
        std::string expected;
    };
    const Case cases[] = {
        {START, {"g1f3"}, "g1f3"},
        {START, {"a6b5"}, "b1a3"},
        {START, {"a1a1"}, "b1a3"},
        // Stalemate: nothing to fall back on.
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {"a1a1"}, "a1a1"},
    };
    for (const Case& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        const Move answer = line(c.fen, c.answer)[0];
        EXPECT_EQ(moveToText(legalOrFirstMove(*board, answer)), c.expected) << c.answer[0];
    }
}

}  // namespace
}  // namespace tarn
