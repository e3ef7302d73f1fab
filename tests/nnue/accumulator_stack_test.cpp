#include "nnue/accumulator_stack.h"

#include <gtest/gtest.h>

#include <random>

#include "nnue/random_network.h"
#include "support/test_support.h"

namespace tarn::nnue {
namespace {

struct KindsSeen {
    int captures = 0;
    int castlings = 0;
    int enPassants = 0;
    int promotions = 0;
    int nullMoves = 0;
    int unmakes = 0;
};

// Walks a line up and down from `fen` as a search does: moves and null moves made,
// runs of them taken back, evaluations asked at some plies and skipped at others;
// at every step the stack's sums must equal a full refresh of the board.
void walkLine(const NetworkEvaluator& evaluator, const char* fen, std::uint32_t seed, int steps,
              KindsSeen& seen) {
    std::mt19937 random(seed);
    auto board = test::boardFromFen(fen);
    // Fewer entries than the line reaches, so that the stack also grows.
    AccumulatorStack stack(evaluator, 8);
    stack.reset(*board);
    Accumulator fresh(evaluator.network().hidden);
    int depth = 0;
    for (int step = 0; step < steps; ++step) {
        const MoveList moves = board->generateMoves();
        const auto roll = random() % 100;
        if (depth > 0 && (moves.empty() || roll < 25 || depth >= 60)) {
            for (int back = 1 + static_cast<int>(random() % 3); back > 0 && depth > 0; --back) {
                board->unmakeMove();
                stack.pop();
                --depth;
                ++seen.unmakes;
            }
        } else if (roll < 32 &&
                   !board->isAttacked(board->kingSquare[board->sideToMove], board->sideToMove)) {
            stack.pushNullMove();
            board->makeNullMove();
            ++depth;
            ++seen.nullMoves;
        } else if (!moves.empty()) {
            Move move = moves[static_cast<int>(random() % static_cast<unsigned>(moves.count))];
            // The rare kinds are taken whenever they turn up, half the time.
            for (const Move& rare : moves) {
                if ((rare.isEnPassant() || rare.castle || rare.isPromotion) && random() % 2)
                    move = rare;
            }
            seen.captures += move.isCapture;
            seen.castlings += move.castle != 0;
            seen.enPassants += move.isEnPassant();
            seen.promotions += move.isPromotion;
            stack.push(move);
            board->makeMove(move);
            ++depth;
        }
        // Lazy children: only about half the plies are looked at.
        if (random() % 2) continue;
        evaluator.refresh(*board, fresh);
        ASSERT_EQ(stack.current(), fresh) << "step " << step;
        ASSERT_EQ(stack.evaluate(*board), evaluator.evaluate(*board)) << "step " << step;
    }
}

TEST(AccumulatorStack, IncrementalSumsEqualAFullRefreshOverLongRandomLines) {
    const Network net = test::randomNetwork(32, 4, 17, 4000);
    const NetworkEvaluator evaluator(net);
    KindsSeen seen;
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    std::uint32_t seed = 1;
    for (const char* fen : starts) {
        SCOPED_TRACE(fen);
        walkLine(evaluator, fen, seed++, 3000, seen);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.captures, 100);
    EXPECT_GT(seen.castlings, 5);
    EXPECT_GT(seen.enPassants, 5);
    EXPECT_GT(seen.promotions, 5);
    EXPECT_GT(seen.nullMoves, 100);
    EXPECT_GT(seen.unmakes, 1000);
}

}  // namespace
}  // namespace tarn::nnue
