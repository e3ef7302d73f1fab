#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/notation.h"
#include "support/test_support.h"

namespace tarn {
namespace {

using test::boardFromFen;
using test::findMove;
using test::moveTexts;
using Texts = std::vector<std::string>;

TEST(GenerateMoves, InitialPositionInOrder) {
    Board board;
    EXPECT_EQ(
        moveTexts(board.generateMoves()),
        (Texts{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
               "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}));
    EXPECT_TRUE(board.generateCaptures().empty());
}

// Generation orders of small positions: all moves, then captures only.
struct OrderCase {
    const char* fen;
    Texts moves;
    Texts captures;
};

class GenerationOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GenerationOrderTest, ListsComeInTheFixedOrder) {
    const OrderCase& c = GetParam();
    const auto board = boardFromFen(c.fen);
    EXPECT_EQ(moveTexts(board->generateMoves()), c.moves) << c.fen;
    EXPECT_EQ(moveTexts(board->generateCaptures()), c.captures) << c.fen;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerationOrderTest,
    ::testing::Values(
        // Promotions queen, rook, bishop, knight: the push, then the capture to each side.
        OrderCase{"3n1r2/4P3/8/8/8/8/8/K6k w - - 0 1",
                  {"a1b1", "a1b2", "a1a2", "e7e8Q", "e7e8R", "e7e8B", "e7e8N", "e7d8Q", "e7d8R",
                   "e7d8B", "e7d8N", "e7f8Q", "e7f8R", "e7f8B", "e7f8N"},
                  {"e7d8Q", "e7d8R", "e7d8B", "e7d8N", "e7f8Q", "e7f8R", "e7f8B", "e7f8N"}},
        // En passant for white after d7d5, and for black after e2e4.
        OrderCase{"4k3/8/8/2PpP3/8/8/8/K7 w - d6 0 1",
                  {"a1b1", "a1b2", "a1a2", "c5c6", "c5d6", "e5e6", "e5d6"},
                  {"c5d6", "e5d6"}},
        OrderCase{"k7/8/8/8/3pPp2/8/8/4K3 b - e3 0 1",
                  {"d4d3", "d4e3", "f4f3", "f4e3", "a8a7", "a8b7", "a8b8"},
                  {"d4e3", "f4e3"}},
        // The en-passant capture would expose the king along the rank.
        OrderCase{"7k/8/8/K2pP2r/8/8/8/8 w - d6 0 1",
                  {"a5a6", "a5b6", "a5b5", "a5b4", "a5a4", "e5e6"},
                  {}},
        // A knight on a2 with its targets free, pinned knights move not at all.
        OrderCase{"7k/8/8/8/8/8/N7/K7 w - - 0 1", {"a1b1", "a1b2", "a2b4", "a2c3", "a2c1"}, {}},
        OrderCase{"7k/8/8/8/8/8/8/KN5r w - - 0 1", {"a1b2", "a1a2"}, {}},
        // In check only moves that end the check: capture, block, step aside.
        OrderCase{"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", {"e1d2", "e1f1"}, {"e1d2"}},
        // Mate and stalemate.
        OrderCase{"7k/8/8/8/8/8/5PPP/r5K1 w - - 0 1", {}, {}},
        OrderCase{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, {}},
        // Sliders: bishop, rook and queen rays in their orders.
        OrderCase{"7k/8/8/8/8/8/1p6/B3K3 w - - 0 1",
                  {"a1b2", "e1d1", "e1d2", "e1e2", "e1f2", "e1f1"},
                  {"a1b2"}},
        OrderCase{"7k/8/8/8/8/8/8/R3K3 w Q - 0 1",
                  {"a1a2", "a1a3", "a1a4", "a1a5", "a1a6", "a1a7", "a1a8", "a1b1", "a1c1", "a1d1",
                   "e1d1", "e1d2", "e1e2", "e1f2", "e1f1", "e1c1"},
                  {}}));

TEST(GenerateMoves, CastlingConditions) {
    struct Case {
        const char* fen;
        Texts castlings;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1", "e1c1"}},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1c1"}},           // f1 attacked
        {"1r4k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},  // only b1 attacked
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", {}},                // in check
        {"4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", {"e1c1"}},             // no rook on h1
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", {}},                // b1 and g1 occupied
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", {"e8g8", "e8c8"}},
        {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", {"e8c8"}},  // g8 attacked
        {"r3k2r/8/8/8/8/8/8/4K3 b - - 0 1", {}},           // no rights
    };
    for (const Case& c : cases) {
        Texts castlings;
        for (const Move& move : boardFromFen(c.fen)->generateMoves()) {
            if (move.castle) castlings.push_back(moveToText(move));
        }
        EXPECT_EQ(castlings, c.castlings) << c.fen;
    }
}

TEST(GenerateMoves, MoveFields) {
    // Every field as text, in the order of tarn-tool's move lists.
    const auto fields = [](const Move& m) {
        return std::vector<int>{m.piece,     m.capturedPiece, m.targetColour,
                                m.isCapture, m.isPromotion,   m.promotionPiece,
                                m.castle,    m.givesCheck,    static_cast<int>(m.orderMark),
                                m.colour,    m.from,          m.to};
    };
    const auto promotions = boardFromFen("1n5k/P7/8/8/8/8/8/K7 w - - 0 1")->generateMoves();
    // Capture of the knight on b8 gives four moves differing only in the promotion piece;
    // the queen and rook promotions on b8 check the king along the rank.
    EXPECT_EQ(fields(findMove(promotions, "a7b8Q")),
              (std::vector<int>{PAWN, KNIGHT, BLACK, 1, 1, QUEEN, 0, 1, 1, WHITE, 48, 57}));
    EXPECT_EQ(fields(findMove(promotions, "a7b8R")),
              (std::vector<int>{PAWN, KNIGHT, BLACK, 1, 1, ROOK, 0, 1, 1, WHITE, 48, 57}));
    EXPECT_EQ(fields(findMove(promotions, "a7b8B")),
              (std::vector<int>{PAWN, KNIGHT, BLACK, 1, 1, BISHOP, 0, 0, 1, WHITE, 48, 57}));
    EXPECT_EQ(fields(findMove(promotions, "a7a8N")),
              (std::vector<int>{PAWN, 0, EMPTY, 0, 1, KNIGHT, 0, 0, 0, WHITE, 48, 56}));

    const auto enPassant = boardFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1")->generateMoves();
    EXPECT_EQ(fields(findMove(enPassant, "e5d6")),
              (std::vector<int>{PAWN, PAWN, EMPTY, 1, 0, 0, 0, 0, 1, WHITE, 36, 43}));

    const auto castling = boardFromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1")->generateMoves();
    EXPECT_EQ(fields(findMove(castling, "e8c8")),
              (std::vector<int>{KING, 0, EMPTY, 0, 0, 0, 2, 0, 0, BLACK, 60, 58}));
    EXPECT_EQ(fields(findMove(castling, "e8g8")),
              (std::vector<int>{KING, 0, EMPTY, 0, 0, 0, 1, 0, 0, BLACK, 60, 62}));
}

TEST(GenerateMoves, MarksUndefendedCaptures) {
    const auto undefended = boardFromFen("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1")->generateMoves();
    EXPECT_EQ(findMove(undefended, "d1d5").orderMark, OrderMark::UNDEFENDED_CAPTURE);
    EXPECT_EQ(findMove(undefended, "d1d4").orderMark, OrderMark::NONE);
    const auto defended = boardFromFen("4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1")->generateMoves();
    EXPECT_EQ(findMove(defended, "d1d5").orderMark, OrderMark::NONE);
}

TEST(GenerateMoves, GivesCheckDirectAndDiscovered) {
    const auto list = boardFromFen("4k3/8/8/8/8/8/4N3/4RK2 w - - 0 1")->generateMoves();
    // Any knight move uncovers the rook; a rook move along the rank does not check.
    for (const Move& move : list) {
        if (move.piece == KNIGHT) {
            EXPECT_EQ(move.givesCheck, 1) << moveToText(move);
        }
    }
    EXPECT_EQ(findMove(list, "e1d1").givesCheck, 0);
    EXPECT_EQ(findMove(list, "f1f2").givesCheck, 0);
}

// The most moves any position is known to have; the list must hold them all.
TEST(GenerateMoves, HoldsTheLargestKnownNumberOfMoves) {
    const auto board = boardFromFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    EXPECT_EQ(board->generateMoves().count, 218);
}

}  // namespace
}  // namespace tarn
