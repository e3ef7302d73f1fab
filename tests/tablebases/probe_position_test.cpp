/*
 * Checks the translation between the board and the tablebase library in both directions: positions
 * going in as lists of squares and pieces, answers coming back as values for the side to move. The
 * position tests build a board from a FEN, convert it, and compare each side's list through menOf,
 * where order counts as well as content. The value tests need no board and work from small tables
 * of verdicts and plies to mate.
 */
#include "tablebases/probe_position.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/test_support.h"

namespace tarn::tablebases {
namespace {

struct Man {
    unsigned square;
    unsigned char piece;
    // The vector comparisons in EXPECT_EQ need this equality.
    friend bool operator==(const Man&, const Man&) = default;
};

// One side's closed lists as (square, piece) pairs; fails when a list runs unclosed.
std::vector<Man> menOf(const ProbePosition& position, int colour) {
    std::vector<Man> men;
    for (std::size_t i = 0; i < ProbePosition::LIST_SIZE; ++i) {
        const unsigned square = position.squares[colour][i];
        const unsigned char piece = position.pieces[colour][i];
        // Both arrays must end at the same index; an end mark in just one of them fails here.
        EXPECT_EQ(square == LIBRARY_NO_SQUARE, piece == LIBRARY_NO_PIECE) << i;
        if (square == LIBRARY_NO_SQUARE) return men;
        men.push_back({square, piece});
    }
    ADD_FAILURE() << "unclosed list";
    return men;
}

// gtest finds this by argument lookup, so it stays in the namespace of Man. The piece is widened
// to int because an unsigned char would print as a character.
void PrintTo(const Man& man, std::ostream* out) {
    *out << man.square << ':' << int{man.piece};
}

// Pawn 1 .. king 6 on the board's squares, each side's king first whatever its square.
TEST(ProbePosition, ListsEachSideKingFirstInTheLibraryNumbering) {
    const auto board = test::boardFromFen("7k/8/8/2q5/8/8/1P6/R3K1Nb b - - 0 1");
    const ProbePosition position = probePositionOf(*board);
    EXPECT_EQ(position.sideToMove, unsigned{BLACK});
    // Squares count from a1 along the ranks, so b2 is 8 * 1 + 1 = 9. After the king on 4 the rest
    // follow in rising square order, although the rook on 0 stands before the king.
    EXPECT_EQ(menOf(position, WHITE), (std::vector<Man>{{4, 6}, {0, 4}, {6, 2}, {9, 1}}));
    EXPECT_EQ(menOf(position, BLACK), (std::vector<Man>{{63, 6}, {7, 3}, {34, 5}}));
}

// The pawn that moved lands behind the one it takes, which leaves the board.
TEST(ProbePosition, EnPassantChildTakesThePawnBesideTheMover) {
    // The cases capture towards the higher file, towards the lower file, and as Black. In the
    // first, the pawn from d5 lands on e6, 8 * 5 + 4 = 44, and Black keeps just the king because
    // the pawn on e5 is gone.
    const struct {
        const char* fen;
        const char* capture;
        std::vector<Man> white;
        std::vector<Man> black;
    } cases[] = {
        {"8/8/8/3Pp3/8/8/8/K6k w - e6 0 1", "d5e6", {{0, 6}, {44, 1}}, {{7, 6}}},
        {"8/8/8/4pP2/8/8/8/K6k w - e6 0 1", "f5e6", {{0, 6}, {44, 1}}, {{7, 6}}},
        {"K6k/8/8/8/3pP3/8/8/8 b - e3 0 1", "d4e3", {{56, 6}}, {{63, 6}, {20, 1}}},
    };
    for (const auto& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        const ProbePosition child =
            afterEnPassant(*board, test::findMove(board->generateMoves(), c.capture));
        // Compares against the board after the call, so it relies on the board still having the
        // capturing side to move.
        EXPECT_EQ(child.sideToMove, unsigned(1 - board->sideToMove)) << c.fen;
        EXPECT_EQ(menOf(child, WHITE), c.white) << c.fen;
        EXPECT_EQ(menOf(child, BLACK), c.black) << c.fen;
    }
}

// The library names the winner by colour, while the value is a win or loss for the side to move;
// the distance carries over unchanged. Wins here have odd distances and losses even ones, since
// the mating side plays the last ply. Distance 0 is a side to move that is already mated.
TEST(ProbePosition, LibraryAnswersReadForTheSideToMove) {
    const struct {
        LibraryAnswer answer;
        int side;
        TablebaseValue value;
    } cases[] = {
        {{Verdict::DRAW, 0}, WHITE, {Wdl::DRAW, 0}},
        {{Verdict::DRAW, 0}, BLACK, {Wdl::DRAW, 0}},
        {{Verdict::WHITE_MATES, 7}, WHITE, {Wdl::WIN, 7}},
        {{Verdict::WHITE_MATES, 6}, BLACK, {Wdl::LOSS, 6}},
        {{Verdict::BLACK_MATES, 3}, BLACK, {Wdl::WIN, 3}},
        {{Verdict::BLACK_MATES, 0}, WHITE, {Wdl::LOSS, 0}},
    };
    for (const auto& c : cases) {
        const TablebaseValue value = forSideToMove(c.answer, static_cast<unsigned>(c.side));
        EXPECT_EQ(value.wdl, c.value.wdl) << int(c.answer.verdict) << ' ' << c.side;
        EXPECT_EQ(value.pliesToMate, c.value.pliesToMate) << int(c.answer.verdict);
    }
}

// A mover's value is the reply's seen from the other side, one ply further from mate.
TEST(TablebaseValue, ValueBeforeAMoveAndPreference) {
    // A reply that leaves the opponent mated, a loss in 0, is a win in 1 for the mover. A draw
    // gains no ply and stays at 0.
    EXPECT_EQ(valueBefore({Wdl::LOSS, 0}), (TablebaseValue{Wdl::WIN, 1}));
    EXPECT_EQ(valueBefore({Wdl::WIN, 1}), (TablebaseValue{Wdl::LOSS, 2}));
    EXPECT_EQ(valueBefore({Wdl::DRAW, 0}), (TablebaseValue{Wdl::DRAW, 0}));

    // Best first: the quickest mate, a slower one, a draw, the longest resistance.
    const TablebaseValue ranked[] = {{Wdl::WIN, 1},   {Wdl::WIN, 41}, {Wdl::DRAW, 0},
                                     {Wdl::LOSS, 60}, {Wdl::LOSS, 2}, {Wdl::LOSS, 0}};
    // Strict order between neighbours is enough to prove the whole ranking.
    for (std::size_t i = 1; i < std::size(ranked); ++i)
        EXPECT_GT(preference(ranked[i - 1]), preference(ranked[i])) << i;

    // Plies are halved and rounded up, so 15 plies are 8 moves and 14 are 7.
    EXPECT_EQ((TablebaseValue{Wdl::WIN, 1}).movesToMate(), 1);
    EXPECT_EQ((TablebaseValue{Wdl::WIN, 15}).movesToMate(), 8);
    EXPECT_EQ((TablebaseValue{Wdl::LOSS, 14}).movesToMate(), 7);
    EXPECT_EQ((TablebaseValue{Wdl::LOSS, 0}).movesToMate(), 0);
}

}  // namespace
}  // namespace tarn::tablebases
