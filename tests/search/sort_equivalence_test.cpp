#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/board.h"
#include "board/random.h"
#include "search/history.h"
#include "search/move_ordering.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// The plain top-down merge sort of the moves themselves, which sortMoves must match in
// every comparison it makes.
void referenceMergeSort(Move* moves, int count, Move* buffer) {
    if (count <= 1) return;
    const int n1 = count / 2;
    referenceMergeSort(moves, n1, buffer);
    referenceMergeSort(moves + n1, count - n1, buffer);
    Move* left = moves;
    Move* right = moves + n1;
    Move* out = buffer;
    while (left < moves + n1 && right < moves + count) {
        *out++ = compareMoves(*left, *right) < 0 ? *left++ : *right++;
    }
    out = std::copy(left, moves + n1, out);
    std::copy(buffer, out, moves);
}

// Same order, same fields (scores included) and the same random draws used, over the
// full and capture lists of random games with a history that grows along them.
TEST(SortEquivalence, SortMovesMatchesTheMergeSortOfTheMovesThemselves) {
    resetHistory();
    std::mt19937 random(77);
    int lists = 0;
    const auto sortBothWays = [&](Board& board) {
        for (const MoveList& generated : {board.generateMoves(), board.generateCaptures()}) {
            MoveList fast = generated;
            MoveList plain = generated;
            MoveList buffer;
            const auto seed = static_cast<std::uint32_t>(random());
            seedRandom(seed);
            sortMoves(fast.moves.data(), fast.count);
            const int drawAfterFast = nextRandom();
            seedRandom(seed);
            referenceMergeSort(plain.moves.data(), plain.count, buffer.moves.data());
            ASSERT_EQ(nextRandom(), drawAfterFast);
            for (int i = 0; i < fast.count; ++i) ASSERT_EQ(fast[i], plain[i]) << i;
            ++lists;
        }
    };
    // Ties on history and history orders both occur.
    const auto growHistory = [&](const Move& chosen) {
        addHistory(chosen.colour, chosen.from, chosen.to, static_cast<int>(random() % 4));
    };
    walkRandomGames(random, 60, 200, {.position = sortBothWays, .chosen = growHistory});
    resetHistory();
    EXPECT_GT(lists, 10000);
}

}  // namespace
}  // namespace tarn::test
