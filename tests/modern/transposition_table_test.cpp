#include "modern/transposition_table.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "search/hash_table.h"
#include "support/test_support.h"

namespace tarn {
namespace {

// Sixteen buckets: keys that differ by a multiple of 16 share one.
constexpr std::size_t SMALL = 16 * TranspositionTable::BUCKET_BYTES;
constexpr std::uint64_t SAME_BUCKET = 16;

int depthOf(const TranspositionTable& table, std::uint64_t key) {
    const auto entry = table.probe(key);
    return entry ? entry->depth : -1;
}

TEST(TranspositionTable, SizeIsAPowerOfTwoOfBuckets) {
    EXPECT_EQ(TranspositionTable(std::size_t{16} << 20).bucketCount(), 262144u);
    EXPECT_EQ(TranspositionTable(100 * TranspositionTable::BUCKET_BYTES).bucketCount(), 64u);
    EXPECT_EQ(TranspositionTable(0).bucketCount(), 1u);
}

// A store of the same position replaces it unless it is much shallower; an exact
// score from above the horizon always does; a move-less store keeps the move.
TEST(TranspositionTable, SamePositionKeepsTheDeeperEntry) {
    const struct {
        int depth;
        int bound;
        int keptDepth;
    } cases[] = {
        {8, LOWER_BOUND, 8}, {7, UPPER_BOUND, 7},  {6, LOWER_BOUND, 10},
        {3, EXACT_BOUND, 3}, {0, EXACT_BOUND, 10}, {12, UPPER_BOUND, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        TranspositionTable table(SMALL);
        table.store(5, 10, 111, test::knightMove(1, 18), LOWER_BOUND);
        table.store(5, c.depth, 222, Move{}, c.bound);
        const auto entry = table.probe(5);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->depth, c.keptDepth);
        EXPECT_EQ(entry->score, c.keptDepth == 10 ? 111 : 222);
        EXPECT_EQ(entry->move.from, 1);
    }
}

// A bucket holds four positions; a fifth replaces the one least worth keeping:
// one of an earlier search before a shallow one of this search.
TEST(TranspositionTable, BucketReplacesByDepthAndAge) {
    TranspositionTable table(SMALL);
    table.store(1, 9, 0, Move{}, EXACT_BOUND);
    table.startSearch();
    for (std::uint64_t i = 2; i <= 4; ++i)
        table.store(i * SAME_BUCKET + 1, static_cast<int>(i), 0, Move{}, EXACT_BOUND);
    for (std::uint64_t i = 1; i <= 4; ++i) EXPECT_GE(depthOf(table, i == 1 ? 1 : i * 16 + 1), 0);
    table.store(5 * SAME_BUCKET + 1, 1, 0, Move{}, LOWER_BOUND);
    EXPECT_EQ(depthOf(table, 1), -1);
    EXPECT_EQ(depthOf(table, 5 * SAME_BUCKET + 1), 1);
    // Now all four are of this search: the shallowest goes.
    table.store(6 * SAME_BUCKET + 1, 5, 0, Move{}, LOWER_BOUND);
    EXPECT_EQ(depthOf(table, 5 * SAME_BUCKET + 1), -1);
    EXPECT_EQ(depthOf(table, 2 * SAME_BUCKET + 1), 2);
}

// Quiescence stores fill free room and old entries, never this search's deeper ones.
TEST(TranspositionTable, QuiescenceStoresNeverEvictDeepEntries) {
    TranspositionTable table(SMALL);
    for (std::uint64_t i = 0; i < 4; ++i)
        table.store(i * SAME_BUCKET + 3, 1, 0, Move{}, UPPER_BOUND);
    table.store(9 * SAME_BUCKET + 3, 0, 7, Move{}, EXACT_BOUND);
    EXPECT_FALSE(table.probe(9 * SAME_BUCKET + 3));
    for (std::uint64_t i = 0; i < 4; ++i) EXPECT_EQ(depthOf(table, i * SAME_BUCKET + 3), 1);
    table.startSearch();
    table.store(9 * SAME_BUCKET + 3, 0, 7, Move{}, EXACT_BOUND);
    EXPECT_EQ(depthOf(table, 9 * SAME_BUCKET + 3), 0);
}

// Full counts this search's entries among the first thousand; clear empties all.
TEST(TranspositionTable, HashfullAndClear) {
    TranspositionTable table(std::size_t{1} << 20);
    EXPECT_EQ(table.hashfull(), 0);
    for (std::uint64_t key = 0; key < 125; ++key) table.store(key, 3, 0, Move{}, EXACT_BOUND);
    EXPECT_EQ(table.hashfull(), 125);
    table.startSearch();
    EXPECT_EQ(table.hashfull(), 0);
    EXPECT_TRUE(table.probe(7));
    table.clear();
    EXPECT_FALSE(table.probe(7));
    EXPECT_FALSE(table.probe(0));
}

// Threads writing one bucket at once: a probe finds a position's own data or nothing,
// never another position's or a torn mixture.
TEST(TranspositionTable, ThreadsNeverReadTornEntries) {
    TranspositionTable table(SMALL);
    constexpr int WRITERS = 4;
    constexpr int ROUNDS = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < WRITERS; ++t) {
        threads.emplace_back([&table, t] {
            for (int round = 0; round < ROUNDS; ++round) {
                const std::uint64_t key = static_cast<std::uint64_t>(round % 8) * SAME_BUCKET + 2;
                const int depth = (round + t) % 30 + 1;
                // Every field follows from the key and the depth.
                table.store(key, depth, static_cast<int>(key) + depth,
                            test::knightMove(depth, static_cast<int>(key / SAME_BUCKET) + 40),
                            LOWER_BOUND);
                const auto entry = table.probe(key);
                if (!entry) continue;
                EXPECT_EQ(entry->score, static_cast<int>(key) + entry->depth);
                EXPECT_EQ(entry->move.from, entry->depth);
                EXPECT_EQ(entry->move.to, static_cast<int>(key / SAME_BUCKET) + 40);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace tarn
