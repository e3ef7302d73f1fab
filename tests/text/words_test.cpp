#include "text/words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarn {
namespace {

// Any run of the C locale's white space separates words; none stands at either end.
TEST(SplitWords, AnyRunOfWhiteSpaceSeparates) {
    using Words = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"e2e4", {"e2e4"}},
        {"  level 40\t5  0 ", {"level", "40", "5", "0"}},
        {"8/8/8/8/8/8/8/K6k\r\nw - -", {"8/8/8/8/8/8/8/K6k", "w", "-", "-"}},
        {"a\x80\xff b", {"a\x80\xff", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitWords(c.text), c.words) << c.text;
}

// Each word leaves the position just after it, so the next read goes on from there.
TEST(ScanWord, LeavesThePositionAfterTheWord) {
    const std::string_view text = " edit  # \n";
    std::size_t position = 0;
    EXPECT_EQ(scanWord(text, position), "edit");
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(scanWord(text, position), "#");
    EXPECT_EQ(position, 8u);
    EXPECT_EQ(scanWord(text, position), "");
    EXPECT_EQ(position, text.size());
    EXPECT_EQ(scanWord(text, position), "");
}

// The bounds of a FEN or an option name inside a protocol line: an end past the
// last word stops there, an empty range joins to nothing.
TEST(JoinWords, TheRangeJoinedBySingleBlanks) {
    const std::vector<std::string> words = ownedWords("setoption  name Move\tOverhead value 30");
    ASSERT_EQ(words.size(), 6u);
    const struct {
        std::size_t first;
        std::size_t end;
        std::string text;
    } cases[] = {
        {2, 4, "Move Overhead"},
        {2, 3, "Move"},
        {5, 6, "30"},
        {5, 99, "30"},
        {0, 6, "setoption name Move Overhead value 30"},
        {3, 3, ""},
        {4, 2, ""},
        {6, 9, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinWords(words, c.first, c.end), c.text) << c.first << " " << c.end;
}

TEST(PrintableExcerpt, BytesOutsidePrintableAsciiComeBackEscaped) {
    EXPECT_EQ(printableExcerpt("0 0.13 nan"), "0 0.13 nan");
    EXPECT_EQ(printableExcerpt(std::string_view("a\x1b[2J\x00\xff\\b", 9)),
              "a\\x1b[2J\\x00\\xff\\x5cb");
    EXPECT_EQ(printableExcerpt(std::string(200, 'x')), std::string(80, 'x'));
}

}  // namespace
}  // namespace tarn
