/*
 * Checks how squares and moves are read from and written as coordinate text. The fixture installs
 * a new current engine before each test and destroys it afterwards; parsing is tried on that
 * engine's board or on one built from a FEN. Tables list accepted and refused texts with the
 * expected result. The closing test joins both directions: it writes each generated move as text
 * and parses it back on the same board.
 */
#include "shell/notation.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "shell/current_engine.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// The pawn on e7 can only step to e8, while the king on a1 supplies moves that are no promotion,
// such as a1a2.
constexpr std::string_view PROMOTION_FEN = "7k/4P3/8/8/8/8/8/K7 w - - 0 1";
// Kings and rooks stand at home with empty squares between them, so the side to move can castle
// both ways.
constexpr std::string_view CASTLING_WHITE = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr std::string_view CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";

// The console reads moves against the board of the current engine.
class NotationTest : public ::testing::Test {
  protected:
    void SetUp() override { installCurrentEngine(createEngine()); }
    void TearDown() override { destroyCurrentEngine(); }
    // Sets the shared board up anew on each call, so no case depends on the one before it.
    Move parseOn(std::string_view fen, std::string_view text) {
        test::setUp(*currentEngine().board, fen);
        return parseMove(*currentEngine().board, text);
    }
};

// Squares count from a1 as 0, eight to a rank: e2 is 1 * 8 + 4 = 12. When `from` is -1 the
// remaining numbers are not compared.
struct ParseCase {
    std::string_view fen;
    std::string_view text;
    int from;  // -1: the empty move
    int to;
    int promotionPiece;  // -1: not a promotion
    bool castle;
};

TEST_F(NotationTest, ParsesCoordinateTextAgainstTheLegalMoves) {
    // Text after a complete move is ignored if a space or newline separates it. A promotion
    // without a letter, or with one that is not an upper-case Q, R, B or N, becomes a queen.
    // Castling is written as the king's two-square step, and the last row fails because white is
    // to move.
    const ParseCase cases[] = {
        {START_FEN, "e2e4", 12, 28, -1, false},
        {START_FEN, "e2e4\n", 12, 28, -1, false},
        {START_FEN, "e2e4 and more", 12, 28, -1, false},
        {START_FEN, "g1f3", 6, 21, -1, false},
        {START_FEN, "e2e5", -1, 0, -1, false},
        {START_FEN, "E2E4", -1, 0, -1, false},
        {START_FEN, "i2i4", -1, 0, -1, false},
        {START_FEN, "e2e", -1, 0, -1, false},
        {START_FEN, "", -1, 0, -1, false},
        {START_FEN, "xyz", -1, 0, -1, false},
        {START_FEN, "e0e1", -1, 0, -1, false},
        {START_FEN, "a9a8", -1, 0, -1, false},
        {PROMOTION_FEN, "e7e8", 52, 60, QUEEN, false},
        {PROMOTION_FEN, "e7e8Q", 52, 60, QUEEN, false},
        {PROMOTION_FEN, "e7e8R", 52, 60, ROOK, false},
        {PROMOTION_FEN, "e7e8B", 52, 60, BISHOP, false},
        {PROMOTION_FEN, "e7e8N", 52, 60, KNIGHT, false},
        {PROMOTION_FEN, "e7e8n", 52, 60, QUEEN, false},
        {PROMOTION_FEN, "e7e8r", 52, 60, QUEEN, false},
        {PROMOTION_FEN, "e7e8K", 52, 60, QUEEN, false},
        {PROMOTION_FEN, "e7e8\n", 52, 60, QUEEN, false},
        {CASTLING_WHITE, "e1g1", 4, 6, -1, true},
        {CASTLING_WHITE, "e1c1", 4, 2, -1, true},
        {CASTLING_BLACK, "e8g8", 60, 62, -1, true},
        {CASTLING_BLACK, "e8c8", 60, 58, -1, true},
        {CASTLING_WHITE, "e8g8", -1, 0, -1, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " / " + std::string(c.text));
        const Move move = parseOn(c.fen, c.text);
        // A refused text must yield exactly a default Move, with no field left over from a partial
        // parse.
        if (c.from < 0) {
            EXPECT_TRUE(move.isEmpty());
            EXPECT_EQ(move, Move{});
            continue;
        }
        EXPECT_EQ(move.from, c.from);
        EXPECT_EQ(move.to, c.to);
        // The flags are compared as zero or nonzero, and the piece only for promotions, since its
        // value otherwise carries no expectation.
        EXPECT_EQ(move.isPromotion != 0, c.promotionPiece >= 0);
        if (c.promotionPiece >= 0) {
            EXPECT_EQ(move.promotionPiece, c.promotionPiece);
        }
        EXPECT_EQ(move.castle != 0, c.castle);
    }
}

TEST_F(NotationTest, WritesMovesAsCoordinateText) {
    Move knightPromotion;
    knightPromotion.from = 52;
    knightPromotion.to = 60;
    knightPromotion.isPromotion = 1;
    knightPromotion.promotionPiece = KNIGHT;
    // The writer takes the letter from the piece as it stands and does not check that a pawn may
    // become it.
    Move oddPromotion = knightPromotion;
    oddPromotion.promotionPiece = KING;
    Move corner;
    corner.from = 0;
    corner.to = 63;
    // A default Move has both squares at 0, so the empty move prints as a1a1 and cannot be told
    // from the text alone.
    EXPECT_EQ(moveToText(Move{}), "a1a1");
    EXPECT_EQ(moveToText(knightPromotion), "e7e8N");
    EXPECT_EQ(moveToText(oddPromotion), "e7e8K");
    EXPECT_EQ(moveToText(corner), "a1h8");
}

// The XBoard mode reads a promotion letter in either case; the console keeps
// the upper case for the lesser pieces.
TEST_F(NotationTest, EitherCaseNamesThePromotionPieceWhenAsked) {
    const struct {
        std::string_view text;
        int console;
        int xboard;
    } cases[] = {
        {"e7e8n", QUEEN, KNIGHT}, {"e7e8b", QUEEN, BISHOP},  {"e7e8r", QUEEN, ROOK},
        {"e7e8q", QUEEN, QUEEN},  {"e7e8N", KNIGHT, KNIGHT}, {"e7e8k", QUEEN, QUEEN},
        {"e7e8", QUEEN, QUEEN},
    };
    // One board serves all the cases, so parsing must leave the position unchanged.
    const auto board = test::boardFromFen(PROMOTION_FEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(parseMove(*board, c.text).promotionPiece, c.console);
        EXPECT_EQ(parseMove(*board, c.text, PromotionLetters::EITHER_CASE).promotionPiece,
                  c.xboard);
    }
    // Not a promotion: the letter is not read at all.
    EXPECT_EQ(parseMove(*board, "a1a2n", PromotionLetters::EITHER_CASE).to, 8);
}

// No board is involved: only the shape counts. A fifth character may be a letter that names no
// piece, as in h8a1x, but not a digit.
TEST_F(NotationTest, WordsShapedLikeMoves) {
    for (const std::string_view word : {"e2e4", "e7e8q", "e7e8N", "a1h8", "h8a1x"})
        EXPECT_TRUE(looksLikeMove(word)) << word;
    for (const std::string_view word :
         {"", "e2e", "e2e4qq", "e9e4", "e0e1", "i2i4", "E2E4", "e2e45", "draw", "e2-e4"})
        EXPECT_FALSE(looksLikeMove(word)) << word;
}

TEST_F(NotationTest, SquareNames) {
    // The whole name must be one square, so e44 is refused rather than read as e4.
    const struct {
        std::string_view name;
        int square;
    } cases[] = {
        {"a1", 0},  {"h1", 7},  {"e4", 28}, {"h8", 63},  {"a0", -1}, {"a9", -1},
        {"i1", -1}, {"A1", -1}, {"e", -1},  {"e44", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(squareOfName(c.name), c.square) << c.name;
}

// Every generated move reads back as itself, promotions and castling included.
TEST_F(NotationTest, TextOfEveryLegalMoveParsesBackToThatMove) {
    // The last three add a crowded position with castling, black promotions with and without
    // capture, and the en passant capture e5f6.
    const std::string_view fens[] = {
        START_FEN,
        PROMOTION_FEN,
        CASTLING_WHITE,
        CASTLING_BLACK,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    };
    for (const std::string_view fen : fens) {
        test::setUp(*currentEngine().board, fen);
        for (const Move& move : currentEngine().board->generateMoves()) {
            // The promotion letter is written in upper case, which the default parse needs: e7e8n
            // would come back as a queen.
            const std::string text = moveToText(move);
            SCOPED_TRACE(std::string(fen) + " / " + text);
            // Compares whole moves, so whatever the text does not say, such as the castling flag,
            // has to be recovered from the board.
            EXPECT_EQ(parseMove(*currentEngine().board, text), move);
        }
    }
}

}  // namespace
}  // namespace tarn
