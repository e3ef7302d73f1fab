/*
 * Checks, on hand-made positions, the product each colour gets for the pieces bearing on a square,
 * the count read back from such a product, and the penalties for threatened and pinned pieces. A
 * SquareView turns a FEN into a board, makes a frame of it with the default weights and keeps the
 * products of the named square; the term functions are then asked about the same frame and square.
 * The counting test needs no board and hands products straight to the decoder.
 */
#include "eval/attack_products.h"

#include <gtest/gtest.h>

#include "eval/evaluation_frame.h"
#include "eval_test_support.h"

namespace tarn::test {
namespace {

// Products and terms of one square, computed on a frame of the position.
struct SquareView {
    // Members are initialised in this order, whatever the constructor's list says: the frame needs
    // the board and the evaluation, the products need the frame and the square. Moving a member
    // above one it is computed from would read that one before it exists.
    std::unique_ptr<Board> board;
    Evaluation evaluation{EvaluationParameters{}};
    EvaluationFrame frame;
    int square;
    AttackProducts products;

    // The board is always set to zero plies, so the plies field of a TermCase has no effect in
    // these tests.
    SquareView(const char* fen, const char* name)
        : board(boardAfter(fen, 0)),
          frame(makeFrame(*board, evaluation)),
          square(at(name)),
          products(attackProductsOf(frame, square)) {}
};

// A product starts at 1 and is multiplied by 3 for a pawn, 5 for a knight, 7 for a bishop, 9 for a
// rook, 11 for a queen and 13 for a king. The bearing piece's colour decides which product grows,
// not the colour of the piece on the square: the b2 pawn gives White 3 on a3 although a black
// knight stands there.
TEST(AttackProducts, FactorsOfThePiecesBearingOnASquare) {
    struct Case {
        const char* what;
        const char* fen;
        const char* square;
        AttackProduct white;
        AttackProduct black;
    };
    // The piece on the square adds nothing itself: with a queen on d4, White has just the 3 of the
    // e3 pawn. A ray stops at its first piece, so rooks on a1 and b1 give c1 a single 9, while two
    // knights make 5 * 5 = 25.
    const Case cases[] = {
        {"nothing bears", "k7/8/8/8/8/2N5/8/7K w - - 0 1", "c3", 1, 1},
        {"pawn defends, pawn attacks", "k7/8/8/8/1p6/2N5/1P6/7K w - - 0 1", "c3", 3, 3},
        {"rook from afar", "k1r5/8/8/8/8/2N5/1P6/7K w - - 0 1", "c3", 3, 9},
        {"knight defends, bishop on the long diagonal", "2k4b/8/8/8/8/1N6/8/R6K w - - 0 1", "a1", 5,
         7},
        {"queen against queen", "k2q4/8/8/8/3Q4/4P3/8/7K w - - 0 1", "d4", 3, 11},
        {"b2 pawn covers a3", "k7/8/8/8/8/n7/1P6/7K w - - 0 1", "a3", 3, 1},
        {"b2 pawn covers c3", "k7/8/8/8/8/2n5/1P6/7K w - - 0 1", "c3", 3, 1},
        {"a2 pawn covers b3", "k7/8/8/8/8/1n6/P7/7K w - - 0 1", "b3", 3, 1},
        {"no pawn attacks along its rank", "k7/8/8/8/P6n/8/8/7K w - - 0 1", "h4", 1, 1},
        {"a pawn never bears backwards", "k7/8/8/8/8/8/1P6/n6K w - - 0 1", "a1", 1, 1},
        {"black pawn bears downwards", "k7/8/8/1p6/2N5/8/8/7K w - - 0 1", "c4", 1, 3},
        {"king next to the square", "k7/8/8/8/8/8/6n1/7K w - - 0 1", "g2", 13, 1},
        {"king two squares away does not", "k7/8/8/8/8/6n1/8/7K w - - 0 1", "g3", 1, 1},
        {"only the first piece of a ray", "7k/8/8/8/8/8/8/RRn4K w - - 0 1", "c1", 9, 1},
        {"bishop off its diagonal, rook off its line", "k7/8/8/8/8/8/BR6/n6K w - - 0 1", "a1", 1,
         1},
        {"two knights", "k7/8/8/8/8/1N6/2N5/n6K w - - 0 1", "a1", 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SquareView view(c.fen, c.square);
        EXPECT_EQ(view.products.byColour[WHITE], c.white);
        EXPECT_EQ(view.products.byColour[BLACK], c.black);
    }
}

TEST(AttackProducts, CountAttackersDecodesTheFactors) {
    // A rook's 9 is 3 * 3 but counts as one piece, so 27 is a rook and a pawn, 2 and not 3. The
    // long product holds a queen, two rooks, two bishops and two knights: 1 + 2 + 2 + 2 = 7.
    const std::pair<AttackProduct, std::int64_t> cases[] = {
        {1, 0},  {3, 1},  {5, 1},         {7, 1},  {9, 1},  {11, 1}, {45, 2},
        {63, 2}, {27, 2}, {55, 2},        {25, 2}, {49, 2}, {81, 2}, {11 * 81 * 49 * 25, 7},
        {15, 2}, {21, 2}, {5 * 5 * 5, 3},
    };
    for (const auto& [product, count] : cases)
        EXPECT_EQ(countAttackers(product), count) << "product " << product;
}

// An undefended piece is threatened by any attacker, even a king. A defended one needs the right
// attacker: a knight threatens a defended rook but not a defended knight, and a queen does not
// threaten a defended queen. The rook's 9 is divisible by the pawn's 3, so a rook attack threatens
// a defended knight or rook just as a pawn attack does.
TEST(AttackProducts, ThreatenedPieces) {
    // The size follows the opponent's pieces: -20 in the endgame, -5 otherwise. The extra queens
    // on a7 and h2 do not bear on the tested square; they only keep the other side out of the
    // endgame.
    const TermCase cases[] = {
        {"knight attacked by a pawn, endgame", "k7/8/8/8/1p6/2N5/1P6/7K w - - 0 1", "c3", -20},
        {"defended knight attacked by a rook", "k1r5/8/8/8/8/2N5/1P6/7K w - - 0 1", "c3", -20},
        {"defended rook attacked by a bishop", "2k4b/8/8/8/8/1N6/8/R6K w - - 0 1", "a1", -20},
        {"defended queen attacked by a queen", "k2q4/8/8/8/3Q4/4P3/8/7K w - - 0 1", "d4", 0},
        {"undefended queen attacked by a queen", "k2q4/8/8/8/3Q4/8/8/7K w - - 0 1", "d4", -5},
        {"defended rook attacked by a rook", "k1r5/q7/8/8/8/2R5/1P6/7K w - - 0 1", "c3", -5},
        {"defended rook attacked by a knight", "k7/q7/8/1n6/8/2R5/1P6/7K w - - 0 1", "c3", -5},
        {"defended queen attacked by a rook", "k1r5/q7/8/8/8/2Q5/1P6/7K w - - 0 1", "c3", -5},
        {"defended knight attacked by a knight", "k7/8/8/1n6/8/2N5/1P6/7K w - - 0 1", "c3", 0},
        {"defended bishop attacked by a king", "8/8/3k4/3B4/4P3/8/8/7K w - - 0 1", "d5", 0},
        {"undefended bishop attacked by a king", "8/8/3k4/3B4/8/8/8/7K w - - 0 1", "d5", -20},
        {"not attacked at all", "k7/8/8/8/8/2N5/8/7K w - - 0 1", "c3", 0},
        {"black knight attacked by a pawn", "k7/8/8/2n5/1P6/8/7Q/7K w - - 0 1", "c5", -5},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SquareView view(c.fen, c.square);
        EXPECT_EQ(threatenedPieceTerm(view.frame, view.square), c.term) << c.fen;
    }
}

TEST(AttackProducts, PinnedPieces) {
    // A pin needs the own king as the first piece on one side and, as the first on the other, an
    // enemy that moves along that line. A pawn on e4 hides the e8 rook, and a black knight on e2
    // hides the king from e3. A lone rook leaves White in the endgame, hence -20; a queen does
    // not, hence -5.
    const TermCase cases[] = {
        {"bishop pinned by a rook, endgame", "4r2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2", -20},
        {"a bishop does not pin on a file", "4b2k/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2", 0},
        {"an own pawn in front breaks the pin", "4r2k/8/8/8/4P3/8/4B3/4K3 w - - 0 1", "e2", 0},
        {"an enemy piece in between breaks it", "4r2k/8/8/8/8/4B3/4n3/4K3 w - - 0 1", "e3", 0},
        {"queen pins on a diagonal, middlegame", "k7/6q1/8/8/8/8/1N6/K7 w - - 0 1", "b2", -5},
        {"the queen checks along another row", "8/q7/8/7k/8/8/8/4N1K1 w - - 0 1", "e1", 0},
        {"no pin against the own queen", "k7/8/8/8/4r3/8/4N3/4Q2K w - - 0 1", "e2", 0},
        {"black knight pinned by a bishop", "k7/1n6/8/8/8/8/6B1/7K w - - 0 1", "b7", -20},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SquareView view(c.fen, c.square);
        EXPECT_EQ(pinnedPieceTerm(view.frame, view.square), c.term) << c.fen;
    }
}

TEST(AttackProducts, ManyPromotedPiecesStayExact) {
    // Eight queens around the black knight and two knights on it: 11^8 * 25 > 2^32.
    // The product has no factor 3, so the defended knight is not threatened.
    const SquareView view("8/8/k7/1NQQQN2/2QnQ3/1nQQQ3/8/7K w - - 0 1", "d4");
    // 214358881 is 11^8. The suffix makes the multiplication 64 bits wide; as plain int it would
    // overflow.
    const AttackProduct eightQueensTwoKnights = 214358881ull * 25;
    EXPECT_EQ(view.products.byColour[WHITE], eightQueensTwoKnights);
    // The b3 knight is the one black piece that bears on d4.
    EXPECT_EQ(view.products.byColour[BLACK], 5u);
    EXPECT_EQ(threatenedPieceTerm(view.frame, view.square), 0);
    // Decoded as the text says: one queen, two knights, the rest divided by 3.
    EXPECT_EQ(countAttackers(eightQueensTwoKnights), 3 + 19487171 / 3);
}

}  // namespace
}  // namespace tarn::test
