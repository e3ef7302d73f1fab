#include "modern/modern_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/legal_line.h"
#include "board/random.h"
#include "search/hash_table.h"
#include "search/scores.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// Every iteration the search tells, in order.
class Recorder : public SearchObserver {
  public:
    void iterationDone(const IterationReport& report) override { reports.push_back(report); }
    std::vector<IterationReport> reports;
};

struct Thought {
    ModernResult result;
    std::vector<IterationReport> reports;
};

// A small table of its own for each fresh search.
constexpr std::size_t TEST_TABLE_BYTES = 1 << 20;

Thought search(std::string_view fen, ThinkLimits limits, ModernSearch* searcher = nullptr) {
    // The board draws its keys from the generator: the same keys for every run.
    seedRandom(1);
    const auto board = test::boardFromFen(fen);
    ModernSearch fresh{EvaluationParameters{}, TEST_TABLE_BYTES};
    ModernSearch& used = searcher != nullptr ? *searcher : fresh;
    Recorder recorder;
    Thought run;
    run.result = used.think(*board, limits, &recorder);
    run.reports = recorder.reports;
    return run;
}

ThinkLimits toDepth(int depth) {
    ThinkLimits limits;
    limits.depth = depth;
    return limits;
}

// The positions that once ran away: each iteration to depth 12 costs at most ten times
// the one before (once iterations cost enough to measure), all within a node ceiling
// that leaves room for tuning.
TEST(ModernSearch, ReachesDepthTwelveWithoutRunawayIterations) {
    const char* positions[] = {
        "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4",
        "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
        "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/5pk1/6p1/7p/7P/3Q2P1/q4PK1/8 w - - 0 1",
        "8/rp6/8/p6p/P3k2P/K1P5/5q2/8 b - - 3 47",
    };
    constexpr std::int64_t NODE_CEILING = 3000000;
    constexpr std::int64_t MEASURABLE = 2000;
    for (const char* fen : positions) {
        SCOPED_TRACE(fen);
        const Thought run = search(fen, toDepth(12));
        EXPECT_EQ(run.result.depth, 12);
        EXPECT_LE(run.result.nodes, NODE_CEILING);
        std::int64_t before = 0;
        std::int64_t previousCost = 0;
        for (const IterationReport& report : run.reports) {
            if (report.lowerBound || report.upperBound) continue;
            const std::int64_t cost = report.nodes - before;
            if (previousCost >= MEASURABLE) {
                EXPECT_LE(cost, 10 * previousCost) << report.depth;
            }
            previousCost = cost;
            before = report.nodes;
        }
    }
}

// A mate score's line, replayed, mates where the score says, or stops short of it.
void expectLineBearsOutMate(std::string_view fen, const IterationReport& report) {
    const int moves = mateDistance(report.score);
    if (moves == 0) return;
    const auto board = test::boardFromFen(fen);
    const int plies = moves > 0 ? 2 * moves - 1 : -2 * moves;
    const int played = std::min<int>(plies, static_cast<int>(report.line.size()));
    for (int i = 0; i < played; ++i) {
        ASSERT_FALSE(board->generateMoves().empty()) << "mated before the claimed distance";
        board->makeMove(report.line[static_cast<std::size_t>(i)]);
    }
    if (played == plies) {
        const int side = board->sideToMove;
        EXPECT_TRUE(board->generateMoves().empty()) << report.depth;
        EXPECT_TRUE(board->isAttacked(board->kingSquare[side], side)) << report.depth;
    }
}

TEST(ModernSearch, MateScoresKeepTheirTrueDistance) {
    const struct {
        const char* fen;
        int depth;
        int mateIn;
    } cases[] = {
        {"6k1/8/6K1/8/8/8/8/5R2 w - - 0 1", 8, 2},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6, 1},
        {"7k/8/8/8/8/8/1R6/R5K1 w - - 0 1", 8, 2},
        // King and queen against king: a mate, its line borne out at every depth.
        {"7k/8/8/8/8/8/8/KQ6 w - - 0 1", 26, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const Thought run = search(c.fen, toDepth(c.depth));
        for (const IterationReport& report : run.reports) expectLineBearsOutMate(c.fen, report);
        if (c.mateIn != 0) {
            EXPECT_EQ(mateDistance(run.result.score), c.mateIn);
        } else {
            EXPECT_GT(mateDistance(run.result.score), 0);
        }
    }
}

TEST(ModernSearch, NoMoveAtTheRoot) {
    const Thought mated = search("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", toDepth(5));
    EXPECT_TRUE(mated.result.best.isEmpty());
    EXPECT_EQ(mated.result.score, -MATE_SCORE);
    const Thought stalemated = search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", toDepth(5));
    EXPECT_TRUE(stalemated.result.best.isEmpty());
    EXPECT_EQ(stalemated.result.score, 0);
}

// Depth and node limits end the think; the first iteration always finishes.
TEST(ModernSearch, LimitsEndTheThink) {
    const std::string_view kiwipete =
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    for (const int depth : {1, 3, 9})
        EXPECT_EQ(search(kiwipete, toDepth(depth)).result.depth, depth);
    for (const std::int64_t nodes : {1, 5000, 40000}) {
        ThinkLimits limits;
        limits.nodes = nodes;
        const Thought run = search(kiwipete, limits);
        EXPECT_FALSE(run.result.best.isEmpty());
        EXPECT_GE(run.result.depth, 1);
        if (nodes > 1000) {
            EXPECT_EQ(run.result.nodes, nodes);
        }
    }
    std::atomic<bool> stop{true};
    ThinkLimits stopped;
    stopped.stop = &stop;
    const Thought run = search(kiwipete, stopped);
    EXPECT_EQ(run.result.depth, 1);
    EXPECT_FALSE(run.result.best.isEmpty());
}

// A search's state is its own: a think interleaved with another search's gives the
// same nodes and move as it does alone.
TEST(ModernSearch, TwoSearchesKeepTheirOwnState) {
    const std::string_view first =
        "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
    const std::string_view second = "8/5pk1/6p1/7p/7P/3Q2P1/q4PK1/8 w - - 0 1";
    const Thought alone = search(first, toDepth(9));
    const Thought again = search(first, toDepth(9));
    EXPECT_EQ(alone.result.nodes, again.result.nodes);

    ModernSearch a{EvaluationParameters{}, TEST_TABLE_BYTES};
    ModernSearch b{EvaluationParameters{}, TEST_TABLE_BYTES};
    search(second, toDepth(9), &b);
    const Thought interleaved = search(first, toDepth(9), &a);
    EXPECT_EQ(interleaved.result.nodes, alone.result.nodes);
    EXPECT_TRUE(namesSameMove(interleaved.result.best, alone.result.best));
}

// Helper threads are built once and parked between thinks: thinks in a row with
// them answer legal moves, a raised stop ends them all, and without them a search is
// exactly the single one again.
TEST(ModernSearch, HelperThreadsParkBetweenThinks) {
    const std::string_view fen = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
    const Thought alone = search(fen, toDepth(8));
    ModernSearch threaded{EvaluationParameters{}, TEST_TABLE_BYTES};
    threaded.setHelpers(3);
    EXPECT_EQ(threaded.helpers(), 3);
    for (int round = 0; round < 3; ++round) {
        const Thought run = search(fen, toDepth(8), &threaded);
        EXPECT_EQ(run.result.depth, 8);
        EXPECT_GT(run.result.nodes, 0);
        const auto board = test::boardFromFen(fen);
        EXPECT_TRUE(isLegalMove(*board, run.result.best));
    }
    std::atomic<bool> stop{true};
    ThinkLimits stopped;
    stopped.stop = &stop;
    EXPECT_EQ(search(fen, stopped, &threaded).result.depth, 1);
    threaded.clearHistory();
    threaded.clearTable();
    threaded.setHelpers(0);
    EXPECT_EQ(threaded.helpers(), 0);
    const Thought single = search(fen, toDepth(8), &threaded);
    EXPECT_EQ(single.result.nodes, alone.result.nodes);
    EXPECT_TRUE(namesSameMove(single.result.best, alone.result.best));
}

// Constants are a search's own: another set searches otherwise beside a search of
// the defaults, and setting the defaults back (the reductions rebuilt from them)
// searches as before.
TEST(ModernSearch, ConstantsAreEachSearchsOwn) {
    const std::string_view fen = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
    const Thought defaults = search(fen, toDepth(9));
    SearchConstants other;
    other.values[*SearchConstants::rowNamed(LMR_DIVISOR.name)] = LMR_DIVISOR.min;
    other.values[*SearchConstants::rowNamed(NULL_MOVE_MIN_DEPTH.name)] = NULL_MOVE_MIN_DEPTH.max;
    ModernSearch tuned{EvaluationParameters{}, TEST_TABLE_BYTES};
    tuned.setConstants(other);
    EXPECT_EQ(tuned.constants(), other);
    const Thought changed = search(fen, toDepth(9), &tuned);
    EXPECT_NE(changed.result.nodes, defaults.result.nodes);

    ModernSearch back{EvaluationParameters{}, TEST_TABLE_BYTES};
    back.setConstants(other);
    back.setConstants(SearchConstants{});
    EXPECT_EQ(search(fen, toDepth(9), &back).result.nodes, defaults.result.nodes);
}

}  // namespace
}  // namespace tarn
