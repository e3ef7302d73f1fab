/*
 * Checks that numbered texts added in any order come out in number order, each held back until all
 * those before it have arrived.
 */
#include "workers/ordered_output.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarn {
namespace {

TEST(OrderedOutput, WritesEachTextOnceAllBeforeItHaveArrived) {
    std::ostringstream out;
    OrderedOutput records(out);
    records.add(1, "b");
    EXPECT_EQ(out.str(), "");
    records.add(0, "a");
    EXPECT_EQ(out.str(), "ab");
    records.add(2, "c");
    EXPECT_EQ(out.str(), "abc");
}

TEST(OrderedOutput, StartsAtTheFirstNumberAndSeparatesTexts) {
    std::ostringstream out;
    // The separator goes between texts, so none follows the last one.
    OrderedOutput records(out, 1, "\n\n");
    records.add(2, "second");
    records.add(1, "first");
    EXPECT_EQ(out.str(), "first\n\nsecond");
}

TEST(OrderedOutput, FlushWritesWhatStillWaitsInOrder) {
    std::ostringstream out;
    OrderedOutput records(out, 1, "|");
    records.add(4, "d");
    records.add(3, "c");
    EXPECT_EQ(out.str(), "");
    // Numbers 1 and 2 never came; flush passes over the gap and still writes 3 before 4.
    records.flush();
    EXPECT_EQ(out.str(), "c|d");
}

}  // namespace
}  // namespace tarn
