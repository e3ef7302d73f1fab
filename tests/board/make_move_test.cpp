#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "board/fen.h"
#include "board/random.h"
#include "support/test_support.h"

namespace tarn {
namespace {

using test::boardFromFen;
using test::describe;
using test::findMove;
using test::setUp;

// Makes the move of this text in the board's current position.
void play(Board& board, const char* text) {
    board.makeMove(findMove(board.generateMoves(), text));
}

TEST(InitialPosition, FieldsAfterConstructionAndReset) {
    Board board;
    play(board, "g1f3");
    EXPECT_EQ(board.pieces[6], KNIGHT);  // a vacated square keeps its code
    EXPECT_EQ(board.colours[6], EMPTY);
    board.setInitialPosition();
    EXPECT_EQ(board.undoCount, 0);
    EXPECT_EQ(board.undoStack[0].move.from, 6);  // the old entry stays, unread
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_EQ(board.enPassantFile, -10);
    EXPECT_EQ(board.castlingRights[WHITE], 3);
    EXPECT_EQ(board.castlingRights[BLACK], 3);
    EXPECT_EQ(board.kingSquare[WHITE], 4);
    EXPECT_EQ(board.kingSquare[BLACK], 60);
    EXPECT_EQ(board.pieces[20], PAWN);
    EXPECT_EQ(board.colours[20], EMPTY);
    // A copy shares the random keys, so the kept key is comparable too.
    Board fromFen = board;
    setUp(fromFen, START_FEN);
    EXPECT_EQ(describe(board), describe(fromFen));
}

TEST(MakeMove, DoubleStepAndKnightMoveFillTheUndoEntry) {
    Board board;
    const std::uint64_t start = board.positionKey();
    play(board, "e2e4");
    EXPECT_EQ(board.enPassantFile, 4);
    EXPECT_EQ(board.sideToMove, BLACK);
    EXPECT_EQ(board.undoCount, 1);
    EXPECT_EQ(board.undoStack[0].key, start);
    EXPECT_EQ(board.undoStack[0].irreversible, 1);
    EXPECT_EQ(board.undoStack[0].savedEnPassantFile, -10);
    play(board, "g8f6");
    EXPECT_EQ(board.undoStack[1].irreversible, 0);
    EXPECT_EQ(board.undoStack[1].savedEnPassantFile, 4);
    EXPECT_EQ(board.enPassantFile, -10);
}

// What a reader sees apart from the ply count and the key (keys differ between boards).
std::string state(const Board& board) {
    const std::string text = describe(board);
    return text.substr(0, text.rfind(' ', text.rfind(' ') - 1));
}

// Each case: a position, a move and the position after it; unmaking must restore all.
struct MakeCase {
    const char* fen;
    const char* move;
    const char* fenAfter;
    int irreversible;
};

class MakeUnmakeTest : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeUnmakeTest, ChangesTheBoardAndRestoresIt) {
    const MakeCase& c = GetParam();
    const auto board = boardFromFen(c.fen);
    const std::string before = describe(*board);
    play(*board, c.move);
    EXPECT_EQ(state(*board), state(*boardFromFen(c.fenAfter))) << c.move;
    EXPECT_EQ(board->undoStack[0].irreversible, c.irreversible) << c.move;
    EXPECT_EQ(board->positionKey(), board->computeKey()) << c.move;
    board->unmakeMove();
    EXPECT_EQ(describe(*board), before) << c.move;
}

constexpr const char* CORNERS = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* CORNERS_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeUnmakeTest,
    ::testing::Values(
        // En passant removes the pawn beside the mover.
        MakeCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - -", 1},
        MakeCase{"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "4k3/8/8/8/8/4p3/8/4K3 w - -", 1},
        MakeCase{CORNERS, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -", 1},
        MakeCase{CORNERS, "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R b kq -", 1},
        MakeCase{CORNERS_BLACK, "e8g8", "r4rk1/8/8/8/8/8/8/R3K2R w KQ -", 1},
        MakeCase{CORNERS_BLACK, "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ -", 1},
        MakeCase{CORNERS, "a1a2", "r3k2r/8/8/8/8/8/R7/4K2R b Kkq -", 0},
        MakeCase{CORNERS, "h1h2", "r3k2r/8/8/8/8/8/7R/R3K3 b Qkq -", 0},
        MakeCase{CORNERS, "e1e2", "r3k2r/8/8/8/8/8/4K3/R6R b kq -", 0},
        // A rook taken on its corner takes its owner's right with it.
        MakeCase{CORNERS, "h1h8", "r3k2R/8/8/8/8/8/8/R3K3 b Qq -", 0},
        MakeCase{"r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2h1",
                 "r3k2r/8/8/8/8/8/8/R3K2b w Qkq -", 0},
        MakeCase{CORNERS_BLACK, "a8a1", "4k2r/8/8/8/8/8/8/r3K2R w Kk -", 0},
        // Promotions, quiet and capturing.
        MakeCase{"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8N", "3Nk3/8/8/8/8/8/8/4K3 b - -", 1},
        MakeCase{"7k/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1Q", "7k/8/8/8/8/8/8/1q2K3 w - -", 1}));

TEST(MakeMove, PromotionIsTakenBackToAPawn) {
    const auto board = boardFromFen("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
    play(*board, "e7e8N");
    EXPECT_EQ(board->pieces[60], KNIGHT);
    EXPECT_EQ(board->colours[52], EMPTY);
    board->unmakeMove();
    EXPECT_EQ(board->pieces[52], PAWN);
    EXPECT_EQ(board->colours[52], WHITE);
    EXPECT_EQ(board->colours[60], EMPTY);
}

// Without clearing the right on the capture, the other rook could later castle from h1.
TEST(MakeMove, CapturedCornerRookCannotBeReplacedForCastling) {
    // The bishop takes the rook on its corner; the other rook then stands there.
    const auto board = boardFromFen("4k3/8/8/8/8/7R/6b1/R3K2R b KQ - 0 1");
    play(*board, "g2h1");
    play(*board, "h3h1");
    play(*board, "e8d8");
    EXPECT_EQ(board->castlingRights[WHITE], CASTLE_QUEEN_SIDE);
    const std::vector<std::string> moves = test::moveTexts(board->generateMoves());
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1g1"), 0);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 1)
        << "the queen side keeps its right";
}

TEST(MakeNullMove, PassesTheTurnAndIsTakenBack) {
    const auto board = boardFromFen("r3k2r/8/8/8/3pP3/8/8/R3K2R b Kq e3 0 1");
    const std::string before = describe(*board);
    board->makeNullMove();
    EXPECT_EQ(board->sideToMove, WHITE);
    EXPECT_EQ(board->enPassantFile, NO_EN_PASSANT);
    EXPECT_EQ(board->undoStack[0].nullMove, 1);
    EXPECT_EQ(board->undoStack[0].irreversible, 1);
    EXPECT_EQ(board->undoStack[0].move.colour, BLACK);
    EXPECT_EQ(board->positionKey(), board->computeKey());
    board->unmakeMove();
    EXPECT_EQ(describe(*board), before);
}

// The undo stack grows on demand: thousands of plies, then a null move and a search
// line on top, all taken back to the start.
TEST(UndoStack, GrowsThroughAVeryLongGame) {
    Board board;
    const std::string start = describe(board);
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < 6000; ++ply) play(board, shuffle[ply % 4]);
    EXPECT_EQ(board.undoCount, 6000);
    board.makeNullMove();
    const char* blackFirst[] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    for (int ply = 0; ply < 100; ++ply) play(board, blackFirst[ply % 4]);
    EXPECT_EQ(board.undoCount, 6101);
    EXPECT_EQ(board.positionKey(), board.computeKey());
    while (board.undoCount > 0) board.unmakeMove();
    EXPECT_EQ(describe(board), start);
}

// A move taken from the undo stack itself stays valid while the stack grows.
TEST(UndoStack, MakingAMoveReadFromTheStackSurvivesGrowth) {
    Board board;
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const std::size_t size = board.undoStack.size();
    while (static_cast<std::size_t>(board.undoCount) < size) {
        play(board, shuffle[board.undoCount % 4]);
    }
    board.makeMove(board.undoStack[static_cast<std::size_t>(board.undoCount) - 4].move);
    EXPECT_GT(board.undoStack.size(), size);
    EXPECT_EQ(board.undoStack[size].move.from, 6);
    EXPECT_EQ(board.colours[21], WHITE);
}

}  // namespace
}  // namespace tarn
