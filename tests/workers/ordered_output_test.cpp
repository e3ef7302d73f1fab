/*
 * Exercises a writer that takes numbered texts in any order and puts them out in number order,
 * holding back those whose predecessors are missing. The tests cover the first number, the
 * separator, the flush of texts left behind a gap, and the stop after a failed write.
 */
#include "workers/ordered_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
    // Numbers 1 and 2 never came, so flush steps over the gap. The separator goes only between
    // written texts, hence none before "c".
    records.flush();
    EXPECT_EQ(out.str(), "c|d");
}

// Texts that become ready together are still written one by one, and a write that
// fails is the last one tried.
TEST(OrderedOutput, WritesTextsOneByOneUntilAWriteFails) {
    std::vector<std::string> written;
    OrderedOutput records(
        [&](const std::string& text) {
            written.push_back(text);
            // The separator arrives joined to its text in one call, so the third write is "|c",
            // and returning false reports it as failed.
            return text != "|c";
        },
        0, "|");
    records.add(2, "c");
    records.add(1, "b");
    records.add(3, "d");
    EXPECT_TRUE(written.empty());
    // Number 0 releases all four texts; "c" is recorded before its failure is returned, and "d" is
    // never tried.
    records.add(0, "a");
    EXPECT_EQ(written, (std::vector<std::string>{"a", "|b", "|c"}));
    records.add(5, "f");
    records.add(4, "e");
    // After the failure neither later texts nor a flush may reach the sink, so the count stays at
    // three.
    records.flush();
    EXPECT_EQ(written.size(), 3u);
}

}  // namespace
}  // namespace tarn
