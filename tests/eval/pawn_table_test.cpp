#include "eval/pawn_table.h"

#include <gtest/gtest.h>

#include <random>

#include "board/board.h"
#include "eval/evaluation.h"
#include "eval/evaluation_frame.h"
#include "eval/evaluation_parameters.h"
#include "eval/pawn_terms.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// Positions rich in passed, doubled, isolated and promoting pawns.
constexpr const char* TREE_ROOTS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
};

// The same weights with a table that hits and replaces all the time, a large one, and
// none: the pawn structures and the scores must agree at every node.
class PawnTableEquivalence {
  public:
    void check(const Board& board) {
        const EvaluationFrame computed = makeFrame(board, none_);
        for (const Evaluation* cached : {&tiny_, &large_}) {
            const EvaluationFrame frame = makeFrame(board, *cached);
            for (int colour = WHITE; colour <= BLACK; ++colour) {
                ASSERT_EQ(frame.pawnStructure.pawnTerms[colour],
                          computed.pawnStructure.pawnTerms[colour])
                    << test::describe(board);
                ASSERT_EQ(frame.pawnStructure.passed[colour],
                          computed.pawnStructure.passed[colour]);
            }
            for (int file = -1; file <= 8; ++file) {
                ASSERT_EQ(frame.whiteRear(file), computed.whiteRear(file));
                ASSERT_EQ(frame.blackRear(file), computed.blackRear(file));
            }
            ASSERT_EQ(cached->evaluate(board), none_.evaluate(board)) << test::describe(board);
        }
        // The sums stand for the pawns' own terms, as the traced path adds them one by one.
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            std::int32_t sum = 0;
            std::int32_t free = 0;
            for (SquareSet rest = board.pieceSets[colour][PAWN]; rest != 0; rest &= rest - 1) {
                sum += pawnStructureTerm(computed, std::countr_zero(rest));
                free += freePathTerm(computed, std::countr_zero(rest));
            }
            ASSERT_EQ(computed.pawnStructure.pawnTerms[colour], sum);
            ASSERT_EQ(freePathTerms(computed, colour), free);
        }
        EvaluationTrace trace;
        ASSERT_EQ(large_.evaluate(board, trace), large_.evaluate(board));
        ++checked;
    }

    int checked = 0;

  private:
    const Evaluation none_{EvaluationParameters{}, 0};
    const Evaluation tiny_{EvaluationParameters{}, 2};
    const Evaluation large_{EvaluationParameters{}};
};

TEST(PawnTable, CachedStructuresEqualComputedOnesAtEveryNodeOfPerftTrees) {
    PawnTableEquivalence equivalence;
    for (const char* fen : TREE_ROOTS) {
        const auto board = test::boardFromFen(fen);
        test::walkTree(*board, 3, [&](Board& node) { equivalence.check(node); });
    }
    EXPECT_GT(equivalence.checked, 100000);
}

TEST(PawnTable, CachedStructuresEqualComputedOnesOverRandomGames) {
    PawnTableEquivalence equivalence;
    std::mt19937 random(777);
    test::walkRandomGames(random, 200, 300,
                          {.position = [&](Board& board) { equivalence.check(board); }});
    EXPECT_GT(equivalence.checked, 20000);
}

// A slot holds one placement at a time: two placements sharing it are told apart.
TEST(PawnTable, SlotsHoldTheirPlacement) {
    PawnTable table(1);
    PawnStructure* slot = table.slotFor(0xff00, 0xff000000000000);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(table.slotFor(0x100, 0), slot);
    EXPECT_FALSE(slot->filled);
    EXPECT_EQ(PawnTable(0).slotFor(0xff00, 0), nullptr);
    EXPECT_EQ(PawnTable(5000).size(), 4096u);
}

}  // namespace
}  // namespace tarn
