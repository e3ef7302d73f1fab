#include "board/large_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarn {
namespace {

struct Entry {
    std::uint64_t key = 0;
    std::int32_t value = 0;
};

// Every entry starts as a default one, on a 2 MiB boundary whatever the size.
TEST(LargeTable, EntriesStartDefaultOnAHugePageBoundary) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{1000}, std::size_t{1} << 18}) {
        LargeTable<Entry> table(count);
        ASSERT_EQ(table.size(), count);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&table[0]) % (std::uintptr_t{2} << 20), 0u);
        for (const Entry& entry : table) {
            ASSERT_EQ(entry.key, 0u);
            ASSERT_EQ(entry.value, 0);
        }
        table[count - 1].value = 7;
        EXPECT_EQ(table.end()[-1].value, 7);
    }
    const LargeTable<Entry> none(0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tarn
