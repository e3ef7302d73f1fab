/*
 * Calls quiescence and alphaBeta directly on small positions and checks the score, the node count
 * and the line fields they leave. Both work on the ply, counters and deadline of one Search
 * object, so a test sets these first, mostly through at(). The hash table lasts for a whole test,
 * so an earlier call can answer a later one unless the table is cleared in between.
 */
#include <gtest/gtest.h>

#include "classic/search.h"
#include "classic_fixture.h"
#include "eval/evaluation.h"

namespace tarn::test {
namespace {

// Calls search nodes directly, away from think: no deadline, a chosen ply.
class Nodes : public ClassicFixture {
  protected:
    // Starts nodes at 1 for the node about to be entered, so a final count of 1 means that no
    // child was visited. Entries already in the hash table stay there.
    void at(std::string_view fen, int ply, int iterationDepth = 3) {
        position(fen);
        search().ply = ply;
        search().nodes = 1;
        search().maxPly = 0;
        search().iterationDepth = iterationDepth;
        search().deadline = NO_DEADLINE;
    }

    int standPat() { return search().evaluation->evaluate(*board); }
};

// The queen on h4 checks e1 through the empty f2 and g3, and White, to move, has no legal reply.
constexpr const char* MATED = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";

TEST_F(Nodes, MateScoresDependOnThePlyOnlyInAlphaBeta) {
    for (const int ply : {1, 5}) {
        at(MATED, ply);
        EXPECT_EQ(search().quiescence(*board, -10000, 10000), -10000);
        // The entry from quiescence holds a mate score without the ply; left in the table it would
        // answer the next call with -10000 where ply 5 needs -9995.
        search().clearHashTable();
        EXPECT_EQ(search().alphaBeta(*board, 2, -10000, 10000), ply - 10000);
    }
    // The quiescence entry answers a later alpha-beta probe first.
    at(MATED, 1);
    search().quiescence(*board, -10000, 10000);
    EXPECT_EQ(search().alphaBeta(*board, 2, -10000, 10000), -10000);
}

TEST_F(Nodes, QuiescenceStandsPatBeforeGeneratingAnything) {
    // White is a queen up and in check from the rook.
    const char* fen = "4k3/8/8/8/8/8/8/Q3K2r w - - 0 1";
    at(fen, 3);
    const int eval = standPat();
    // Both bounds lie below the evaluation, and the node returns eval itself rather than beta,
    // which is eval - 1.
    EXPECT_EQ(search().quiescence(*board, eval - 100, eval - 1), eval);
    EXPECT_EQ(search().nodes, 1);
    // A quiet position: the stand-pat score clamped from below by alpha.
    const char* quiet = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    at(quiet, 3);
    const int quietEval = standPat();
    EXPECT_EQ(search().quiescence(*board, quietEval + 5, 10000), quietEval + 5);
    EXPECT_EQ(search().quiescence(*board, quietEval - 5, 10000), quietEval);
    EXPECT_EQ(search().nodes, 1);
}

TEST_F(Nodes, QuiescenceSearchesEachCapturingPromotionButNoPush) {
    at("3r4/4P3/8/8/8/8/8/k6K w - - 0 1", 0);
    search().quiescence(*board, -10000, 10000);
    // The pawn takes d8 as queen, rook, bishop or knight, which makes the four children; the push
    // to e8 adds none.
    EXPECT_EQ(search().nodes, 1 + 4);
    EXPECT_EQ(search().maxPly, 1);
}

TEST_F(Nodes, QuiescenceStopsAtTheEndOfTheLineTables) {
    // Captures everywhere, but at ply 99 the node stands on its evaluation.
    at("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", MAX_LINE - 1);
    const int eval = standPat();
    EXPECT_EQ(search().quiescence(*board, -10000, 10000), eval);
    EXPECT_EQ(search().nodes, 1);
    EXPECT_EQ(search().pvLength[MAX_LINE - 1], MAX_LINE - 1);
}

TEST_F(Nodes, AlphaBetaRepetitionBoundAndDepthZero) {
    at("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1);
    play("g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(search().alphaBeta(*board, 3, -50, 50), 0) << "repetition";
    EXPECT_EQ(search().nodes, 1);
    search().ply = MAX_SEARCH_PLY + 1;
    // The board still holds the repeated position, so getting beta (40) and not 0 shows that the
    // ply bound is tested before the repetition.
    EXPECT_EQ(search().alphaBeta(*board, 3, -50, 40), 40) << "beyond ply 98";
    at("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 2);
    const int eval = standPat();
    EXPECT_EQ(search().alphaBeta(*board, 0, -10000, 10000), eval) << "depth 0";
}

TEST_F(Nodes, OnlyMoveIsSearchedOnePlyDeeper) {
    // Black's king has one move; at depth 1 its reply is searched at depth 1, not 0.
    at("7k/8/6K1/8/8/8/8/1R6 b - - 0 1", 0, 1);
    search().alphaBeta(*board, 1, -10000, 10000);
    // Kg8 alone reaches ply 1. There is nothing to capture afterwards, so a node at ply 2 can only
    // come from a full-width search of White's replies.
    EXPECT_GE(search().maxPly, 2);
}

TEST_F(Nodes, HashEntryOfSmallerDepthIsNoCutOff) {
    const char* fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    // Searches at ply 2, depth 3, window (-6000, 4000), after storing an entry of depth.
    auto search3 = [&](int bound, int score, int depth) {
        at(fen, 2);
        search().clearHashTable();
        const std::uint64_t key = board->positionKey();
        if (depth > 0) {
            search().hashTable->storeNoMove(static_cast<std::uint32_t>(key),
                                            static_cast<std::uint32_t>(key >> 32), depth, score,
                                            bound);
        }
        return search().alphaBeta(*board, 3, -6000, 4000);
    };
    const int unhashed = search3(0, 0, 0);
    struct Case {
        int bound;
        int score;
        int cut;
    };
    // With the window (-6000, 4000), a lower bound of 5000 fails high and comes back as beta, an
    // upper bound of -7000 fails low and comes back as alpha, and an exact -5000 is returned
    // unchanged.
    const Case cases[] = {
        {LOWER_BOUND, 5000, 4000}, {EXACT_BOUND, -5000, -5000}, {UPPER_BOUND, -7000, -6000}};
    for (const Case& c : cases) {
        EXPECT_EQ(search3(c.bound, c.score, 2), unhashed) << c.bound;
        EXPECT_EQ(search3(c.bound, c.score, 3), c.cut) << c.bound;
    }
}

// Nodes entered at the last plies the line tables hold stop there and leave
// everything as they found it.
TEST_F(Nodes, AtTheDeepestPliesStayInsideTheTables) {
    Search& search = this->search();
    for (const int startPly : {MAX_SEARCH_PLY - 2, MAX_SEARCH_PLY, MAX_LINE - 2, MAX_LINE - 1}) {
        for (const bool quiescence : {true, false}) {
            // Queens that can take each other on both sides give quiescence captures to follow, so
            // that only the ply limits stop it this close to the end of the tables.
            position("1q1q1q1k/q1q1q1q1/8/8/8/8/Q1Q1Q1Q1/1Q1Q1Q1K w - - 0 1");
            const std::string before = describe(*board);
            search.deadline = NO_DEADLINE;
            search.nodes = 1;
            search.ply = startPly;
            search.maxPly = startPly;
            const int score = quiescence ? search.quiescence(*board, -MATE_SCORE, MATE_SCORE)
                                         : search.alphaBeta(*board, 3, -MATE_SCORE, MATE_SCORE);
            EXPECT_GE(score, -MATE_SCORE) << startPly;
            EXPECT_LE(score, MATE_SCORE) << startPly;
            EXPECT_EQ(search.ply, startPly);
            EXPECT_LE(search.maxPly, MAX_LINE - 1) << startPly;
            EXPECT_LE(search.pvLength[startPly], MAX_LINE) << startPly;
            EXPECT_EQ(describe(*board), before) << startPly;
        }
    }
    search.ply = 0;
}

}  // namespace
}  // namespace tarn::test
