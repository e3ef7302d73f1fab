#include "nnue/network_evaluator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "board/fen.h"
#include "nnue/features.h"
#include "nnue/random_network.h"
#include "support/test_support.h"

namespace tarn::nnue {
namespace {

// The board's position with the colours swapped and the board turned over, as a
// FEN without castling or en passant (which the inputs do not see).
std::string mirroredFen(const Board& board) {
    std::string placement;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int square = makeSquare(file, rank);
            if (board.colours[square] == EMPTY) {
                ++empty;
                continue;
            }
            if (empty) placement += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = "pnbrqk"[board.pieces[square]];
            // Colours swap: White's pieces become Black's lower-case letters.
            placement += board.colours[square] == WHITE
                             ? letter
                             : static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        if (empty) placement += static_cast<char>('0' + empty);
        if (rank < 7) placement += '/';
    }
    return placement + (board.sideToMove == WHITE ? " b" : " w") + " - - 0 1";
}

TEST(NetworkEvaluator, ScoresAHandSetNetworkAsTheQuantisedFormulaGives) {
    Network net = Network::zeros(32, 1);
    const auto set = [&](int feature, int unit, int value) {
        net.inputWeights[static_cast<std::size_t>(feature * 32 + unit)] =
            static_cast<std::int16_t>(value);
    };
    // The white pawn on e2 fills unit 0 of White's sums and adds 100 to unit 1 of
    // Black's, where it is the opponent's pawn on e7 of the turned board.
    set(featureIndex(WHITE, WHITE, PAWN, 12), 0, 255);
    EXPECT_EQ(featureIndex(BLACK, WHITE, PAWN, 12), 384 + 52);
    set(384 + 52, 1, 100);
    net.outputWeights[0] = 64;        // side to move, unit 0: weight 1
    net.outputWeights[32 + 0] = 32;   // the other side, unit 0: weight 0.5
    net.outputWeights[32 + 1] = -64;  // the other side, unit 1: weight -1
    const NetworkEvaluator evaluator(net, portableKernels());
    // White to move: 400 * (1 - (100/255)^2) = 338.5, truncated.
    EXPECT_EQ(evaluator.evaluate(*test::boardFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1")), 338);
    // Black to move sees White's full unit through weight 0.5.
    EXPECT_EQ(evaluator.evaluate(*test::boardFromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1")), 200);
}

TEST(NetworkEvaluator, ChoosesTheOutputBucketByPieceCount) {
    struct Case {
        const char* fen;
        int bucket;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/1PPPP3/4K3 w - - 0 1", 1},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 4},
        {START_FEN.data(), 7},
    };
    Network net = Network::zeros(32, 8);
    for (int b = 0; b < 8; ++b) net.outputBiases[static_cast<std::size_t>(b)] = b * QA * QB;
    const NetworkEvaluator evaluator(net, portableKernels());
    for (const Case& c : cases)
        EXPECT_EQ(evaluator.evaluate(*test::boardFromFen(c.fen)), 400 * c.bucket) << c.fen;
    EXPECT_EQ(outputBucket(1, 32), 0);
    EXPECT_EQ(outputBucket(16, 34), 15);
}

TEST(NetworkEvaluator, GivesAPositionAndItsColourMirrorTheSameScore) {
    const Network net = test::randomNetwork(64, 4, 21);
    const NetworkEvaluator evaluator(net);
    std::mt19937 random(5);
    test::RandomGameHooks hooks;
    hooks.position = [&](Board& board) {
        const std::string mirrored = mirroredFen(board);
        ASSERT_EQ(evaluator.evaluate(board), evaluator.evaluate(*test::boardFromFen(mirrored)))
            << mirrored;
    };
    test::walkRandomGames(random, 3, 100, hooks);
}

}  // namespace
}  // namespace tarn::nnue
