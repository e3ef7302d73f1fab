#include <gtest/gtest.h>

#include <random>

#include "board/board.h"
#include "board/notation.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// The quick legality and check tests of generateMoves must give exactly the lists of the
// full attack test: same moves, same order, same fields.
void expectSameLists(Board& board) {
    const MoveList quick = board.generateMoves();
    const MoveList full = board.generateMovesWithFullTests();
    ASSERT_EQ(quick.count, full.count) << test::describe(board);
    for (int i = 0; i < quick.count; ++i) {
        ASSERT_EQ(quick[i], full[i]) << moveToText(full[i]) << " in " << test::describe(board);
    }
}

TEST(QuickTests, AgreeWithTheFullTestOverRandomGames) {
    std::mt19937 random(31337);
    int positions = 0;
    const auto bothSidesToMove = [&](Board& board) {
        expectSameLists(board);
        ++positions;
        // The same placement with the other side to move, where the side that just
        // moved may be in check: the full tests take over there.
        board.sideToMove = static_cast<std::int8_t>(1 - board.sideToMove);
        expectSameLists(board);
        board.sideToMove = static_cast<std::int8_t>(1 - board.sideToMove);
    };
    test::walkRandomGames(random, 300, 250, {.position = bothSidesToMove});
    EXPECT_GT(positions, 20000);
}

TEST(QuickTests, AgreeWithTheFullTestAroundPinsChecksAndEnPassant) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "7k/8/8/K2pP2r/8/8/8/8 w - d6 0 1",
        "4k3/8/8/8/8/8/4N3/4RK2 w - - 0 1",
        // Castlings whose rook gives check, and one the king may not take.
        "5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1",
        "r3k2r/8/8/8/8/8/8/3K4 b kq - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
        // En passant that would bare the own king along the rank.
        "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1",
        // Double check: the king alone may move.
        "4k3/8/8/8/8/3n4/8/4K2r w - - 0 1",
        // Promotions that check through the square the pawn leaves, or by discovery.
        "3n4/4P3/8/6k1/8/8/8/K7 w - - 0 1",
        "8/8/8/8/8/8/k2P3R/7K w - - 0 1",
        // A rook pinned on its file may move along it only.
        "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",
    };
    for (const char* fen : fens) {
        const auto board = test::boardFromFen(fen);
        for (const Move& first : board->generateMoves()) {
            board->makeMove(first);
            expectSameLists(*board);
            for (const Move& second : board->generateMoves()) {
                board->makeMove(second);
                expectSameLists(*board);
                board->unmakeMove();
            }
            board->unmakeMove();
        }
    }
}

// A side to move set by hand after a double step must not take a pawn that is not there.
TEST(QuickTests, EnPassantNeedsThePawnToTake) {
    const auto board = test::boardFromFen("4k3/8/8/3pP3/2p5/8/8/4K3 w - d6 0 1");
    board->sideToMove = BLACK;  // as the XBoard "black" command does
    const std::string before = test::describe(*board);
    EXPECT_EQ(test::moveTexts(board->generateMoves()),
              (std::vector<std::string>{"c4c3", "d5d4", "e8d8", "e8d7", "e8e7", "e8f7", "e8f8"}));
    EXPECT_EQ(test::describe(*board), before);
}

}  // namespace
}  // namespace tarn
