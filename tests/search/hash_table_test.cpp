/*
 * Checks the hash table through its own calls: which of two entries for one index survives, what a
 * probe returns after a clear or from a table of size zero, and whether threads sharing a table
 * ever see a mixed entry. Stored data is chosen so that a wrong survivor shows in score, depth and
 * move alike. The last test leaves the table aside and sends generated moves through packing and
 * back.
 */
#include "search/hash_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "board/board.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

TEST(HashTable, EntryIsSixteenBytes) {
    EXPECT_EQ(sizeof(HashEntry), 16u);
}

TEST(HashTable, ReplacementKeepsTheDeeperEntryOfTheSamePosition) {
    struct Case {
        std::uint32_t keyLow;
        std::uint32_t keyHigh;
        int depth;
        bool replaces;
    };
    // The first entry is (5, 9) at depth 5; 5 + 2^20 has the same index.
    const Case cases[] = {
        {5, 9, 3, false},
        {5, 9, 5, true},
        {5, 9, 7, true},
        {5, 8, 1, true},
        {5 + (1u << 20), 9, 1, true},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so that only the two stores below compete for index 5.
        HashTable table;
        table.store(5, 9, 5, 111, knightMove(1, 18), LOWER_BOUND);
        table.store(c.keyLow, c.keyHigh, c.depth, 222, knightMove(6, 21), EXACT_BOUND);
        const HashEntry& entry = table.at(5);
        // Depth decides only between stores with the same two keys: depth 3 loses to 5, while an
        // equal 5 replaces. A difference in either key lets even depth 1 overwrite depth 5.
        EXPECT_EQ(entry.score, c.replaces ? 222 : 111) << c.keyLow << " " << c.depth;
        EXPECT_EQ(entry.depth, c.replaces ? c.depth : 5);
        EXPECT_EQ(entry.move().from, c.replaces ? 6 : 1);
        // Holds for the refused store too: its keys are those of the first entry, so the probe
        // finds the deeper one.
        EXPECT_TRUE(table.probe(c.keyLow, c.keyHigh).has_value());
    }
}

TEST(HashTable, TerminalValuesFitTheEntry) {
    HashTable table;
    table.storeNoMove(77, 88, 12, -10000, EXACT_BOUND);
    const std::optional<HashEntry> entry = table.probe(77, 88);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->depth, 12);
    EXPECT_EQ(entry->score, -10000);
    EXPECT_EQ(entry->bound, EXACT_BOUND);
    EXPECT_EQ(entry->move(), Move{});
}

TEST(HashTable, ClearZeroesEveryEntryAndKeyZeroThenMatchesWithBoundZero) {
    HashTable table;
    table.store(3, 4, 6, 50, knightMove(1, 18), EXACT_BOUND);
    table.store(0xFFFFF, 1, 2, -50, knightMove(6, 21), UPPER_BOUND);
    table.clear();
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(table.size()); ++i) {
        const HashEntry& e = table.at(i);
        ASSERT_TRUE(e.keyLow == 0 && e.keyHigh == 0 && e.depth == 0 && e.bound == 0 &&
                    e.score == 0 && e.packedMove == 0)
            << i;
    }
    // A cleared entry has both keys 0, so this probe succeeds although nothing was stored since
    // the clear.
    const std::optional<HashEntry> entry = table.probe(0, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bound, 0);
    EXPECT_TRUE(entry->move().isEmpty());
}

TEST(HashTable, EmptyTableStoresAndFindsNothing) {
    HashTable table(0);
    table.store(1, 2, 3, 4, knightMove(1, 18), EXACT_BOUND);
    EXPECT_FALSE(table.probe(1, 2).has_value());
}

// Searches on several threads write one table: a probe finds either nothing or an
// entry exactly as one store wrote it, never halves of two.
TEST(HashTable, ConcurrentWritesNeverReadTorn) {
    HashTable table(1024);
    constexpr int WRITERS = 4;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < WRITERS; ++writer) {
        threads.emplace_back([&table, &torn, writer] {
            // 7919 is odd, so any 4096 consecutive values of i reach each key below 4096 once, and
            // every writer stores every key many times.
            for (std::uint32_t i = 0; i < 200000; ++i) {
                // Every key's data follows from the key, so a mixed entry shows.
                const std::uint32_t keyLow =
                    (i * 7919u + static_cast<std::uint32_t>(writer)) % 4096;
                const auto keyHigh = keyLow * 31u + 1u;
                const int depth = static_cast<int>(keyLow % 50);
                // Key 5 gets depth 5 and score -1995, key 1029 depth 29 and score -971.
                table.store(keyLow, keyHigh, depth, static_cast<int>(keyLow) - 2000,
                            knightMove(static_cast<int>(keyLow % 64), 18), EXACT_BOUND);
                // Flipping bit 10 asks for a different key from the one just stored, 1029 after 5,
                // which is still one that the writers use.
                const auto entry = table.probe(keyLow ^ 1024u, (keyLow ^ 1024u) * 31u + 1u);
                if (entry && (entry->score != static_cast<int>(entry->keyLow) - 2000 ||
                              entry->depth != entry->keyLow % 50 ||
                              entry->move().from != static_cast<int>(entry->keyLow % 64)))
                    ++torn;
            }
        });
    }
    // The threads hold references to the table and the counter, so they must end before the count
    // is read and both are destroyed.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(HashTable, PackedMovesKeepEveryFieldButTheMarkAndScore) {
    // White can castle both ways, promote on b8 or by taking on a8, and capture en passant on d6.
    const auto board = boardFromFen("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1");
    for (Move m : board->generateMoves()) {
        m.score = 77;
        const Move back = unpackMove(packMove(m));
        // Packing drops these two fields, so they are reset after it; a score left at 77 would
        // fail the comparison.
        m.orderMark = OrderMark::NONE;
        m.score = 0;
        EXPECT_EQ(back, m) << int{m.from} << "-" << int{m.to};
    }
}

}  // namespace
}  // namespace tarn::test
