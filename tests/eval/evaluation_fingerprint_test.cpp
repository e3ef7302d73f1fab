#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "board/board.h"
#include "eval/evaluation.h"
#include "eval/evaluation_parameters.h"

namespace tarn {
namespace {

// A hash of every evaluation along seeded random games from the initial position:
// openings and later plies, trades down to bare kings, promotions.
std::uint64_t evaluationsFingerprint(int games, int plies) {
    const Evaluation evaluation{EvaluationParameters{}};
    std::mt19937 random(4242);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (int game = 0; game < games; ++game) {
        Board board;
        for (int ply = 0; ply < plies; ++ply) {
            const auto value = static_cast<std::uint32_t>(evaluation.evaluate(board));
            hash = (hash ^ value) * 0x100000001b3ULL;
            const MoveList list = board.generateMoves();
            if (list.empty()) break;
            board.makeMove(list[static_cast<int>(random() % static_cast<unsigned>(list.count))]);
        }
    }
    return hash;
}

// The value was taken from the evaluation that scanned all 64 squares per call: the
// board's kept square sets must give every evaluation unchanged.
TEST(EvaluationFingerprint, EveryValueAlongRandomGamesIsUnchanged) {
    EXPECT_EQ(evaluationsFingerprint(300, 200), 0xb6c5aeb0e4590e0dULL);
}

}  // namespace
}  // namespace tarn
