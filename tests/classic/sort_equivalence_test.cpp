#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/board.h"
#include "board/random.h"
#include "classic/history.h"
#include "classic/move_ordering.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// The ordering's rule written straight from the moves, step by step: negative when a
// comes first, positive when b does. sortMoves keeps the moves' keys apart and must
// agree with this in every comparison, the marks it writes and the draws it makes.
int referenceCompare(Move& a, Move& b) {
    const auto value = [](const Move& m) {
        int v = m.isPromotion ? 100 + 10 * m.promotionPiece : 0;
        if (m.isCapture)
            v += m.orderMark == OrderMark::UNDEFENDED_CAPTURE ? m.capturedPiece
                                                              : m.capturedPiece - m.piece;
        if (m.givesCheck && (!m.isCapture || v < 0)) v = 1;
        return v;
    };
    const auto kindRank = [](const Move& m) {
        return m.piece == PAWN ? -1 : 5 - m.piece + (m.castle != 0 ? 10 : 0);
    };
    const auto randomChoice = [] { return (nextRandom() & 1) ? -1 : 1; };
    const auto higherFirst = [](int x, int y) { return x > y ? -1 : 1; };
    const int va = value(a);
    const int vb = value(b);
    if (va != vb) return higherFirst(va, vb);
    if (va > 0) {
        if (a.isPromotion != b.isPromotion) return a.isPromotion ? -1 : 1;
        return randomChoice();
    }
    if (va < 0) {
        a.orderMark = OrderMark::TIED;
        b.orderMark = OrderMark::TIED;
        return randomChoice();
    }
    if (a.isCapture != b.isCapture) return a.isCapture ? -1 : 1;
    const bool sevenA = reachesSeventh(a);
    if (sevenA != reachesSeventh(b)) return sevenA ? -1 : 1;
    const int ha = historyScore(a.colour, a.from, a.to);
    const int hb = historyScore(b.colour, b.from, b.to);
    if (ha != hb) return higherFirst(ha, hb);
    a.orderMark = OrderMark::TIED;
    b.orderMark = OrderMark::TIED;
    const int ra = kindRank(a);
    const int rb = kindRank(b);
    if (ra != rb) return higherFirst(ra, rb);
    return randomChoice();
}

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
        *out++ = referenceCompare(*left, *right) < 0 ? *left++ : *right++;
    }
    out = std::copy(left, moves + n1, out);
    std::copy(buffer, out, moves);
}

// Same order, same fields (marks included) and the same random draws used, over the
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
            sortMoves(fast.moves.data(), fast.count, processHistory());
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
