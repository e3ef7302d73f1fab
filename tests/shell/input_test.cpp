/*
 * Checks the helpers that turn typed text into words, lines, numbers and search limits. Input
 * flows from raw text to meaning: a stream is cut into items, an item is read as a number or
 * matched against a pattern, and a number becomes a time and depth limit. Each test is a table of
 * inputs and expected results run through one loop, so a new case is usually a new row. An empty
 * optional stands for "no item" or "no match", which keeps it apart from an empty string or a
 * zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "shell/input.h"
#include "shell/limits.h"
#include "shell/pattern.h"
#include "text/numbers.h"

namespace tarn {
namespace {

// Calls `read` on one stream until it returns an empty optional. The loop tests the optional and
// not the string, so an empty line is collected and reading goes on.
template <typename Read>
std::vector<std::string> readAll(std::string text, Read read) {
    std::istringstream in(std::move(text));
    std::vector<std::string> items;
    while (const std::optional<std::string> item = read(in)) items.push_back(*item);
    return items;
}

using Items = std::vector<std::string>;

TEST(InputTest, WordsAreSplitOnWhiteSpaceOnly) {
    // The length 7 is needed because of the embedded zero byte: built from the bare literal, the
    // string would end after "a".
    const std::string binary("a\0b\x01\xff c", 7);
    const struct {
        std::string text;
        Items words;
    } cases[] = {
        {"", {}},
        {" \n\t\r ", {}},
        {"new go", {"new", "go"}},
        {"\n\n  st\n 10\n", {"st", "10"}},
        {"e2e4", {"e2e4"}},
        {binary, {std::string("a\0b\x01\xff", 5), "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.text, readWord), c.words) << c.text;
}

TEST(InputTest, LinesKeepEmptyOnesAndDropTheirLineEnd) {
    // A line end closes a line and opens none, so "\n" is one empty line, while a last line
    // without an end still counts. Only "\n" is dropped; the "\r" stays in the item.
    const struct {
        std::string text;
        Items lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"ping 7\r\n", {"ping 7\r"}},
        {"  \t\n", {"  \t"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.text, readLine), c.lines) << c.text;
}

// An overlong word or line is one item, cut to the kept length, never two.
TEST(InputTest, OverlongWordsAndLinesStayOne) {
    const std::string longWord(100000, 'q');
    const Items words = readAll(longWord + " go", readWord);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], std::string(KEPT_CHARACTERS, 'q'));
    EXPECT_EQ(words[1], "go");

    // This line has 4 + 1000 + 4 = 1008 characters, so the size check needs KEPT_CHARACTERS to be
    // no more than that. The trailing "quit" must not come back as a line of its own.
    const Items lines = readAll("quit" + std::string(1000, ' ') + "quit\nping 1\n", readLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), KEPT_CHARACTERS);
    EXPECT_EQ(lines[1], "ping 1");
}

TEST(NumbersTest, WholeWordsAreNumbersOrNot) {
    // The whole word must be a number: a leading blank or a trailing letter gives no value.
    // Numbers beyond the range of int are clamped to its nearest end instead of being refused.
    const struct {
        std::string_view word;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {"0", 0},
        {"007", 7},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"12a", std::nullopt},
        {"a12", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeInteger(c.word), c.value) << c.word;
}

TEST(PatternTest, ReadsArgumentsAsScanfWould) {
    // A blank in the pattern matches any run of white space, even none, so "st12" gives 12; a
    // blank in the line before the literal "st" fails. Unlike wholeInteger, "%d" stops at the
    // first non-digit, so "12abc" gives 12.
    const struct {
        std::string_view line;
        std::string_view pattern;
        std::optional<int> number;
    } numbers[] = {
        {"ping 7", "%*s %d", 7},
        {"ping    -7 8", "%*s %d", -7},
        {"ping", "%*s %d", std::nullopt},
        {"ping x", "%*s %d", std::nullopt},
        {"st 12", "st %d", 12},
        {"st12", "st %d", 12},
        {"st\t\t5", "st %d", 5},
        {" st 5", "st %d", std::nullopt},
        {"time 12abc", "time %d", 12},
        {"time abc", "time %d", std::nullopt},
        {"time", "time %d", std::nullopt},
        {"time 99999999999999999999", "time %d", INT_MAX},
        {"otim -99999999999999999999", "otim %d", INT_MIN},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(std::string(c.line));
        const std::optional<ScannedFields> fields = scanPattern(c.line, c.pattern);
        // ASSERT leaves the test on a mismatch, so `*c.number` below is read only when it holds a
        // value.
        ASSERT_EQ(fields.has_value(), c.number.has_value());
        if (fields) {
            // Comparing the whole vector also shows that the word skipped by "%*s" adds no entry.
            EXPECT_EQ(fields->numbers, std::vector<int>{*c.number});
        }
    }
    // "%s" takes one word up to the next white space, and a line with only blanks after the
    // literal is no match.
    const struct {
        std::string_view line;
        std::string_view pattern;
        std::optional<std::string> word;
    } words[] = {
        {"name Fairy Max", "name %s", "Fairy"},
        {"variant normal", "variant %s", "normal"},
        {"variant", "variant %s", std::nullopt},
        {"variant   ", "variant %s", std::nullopt},
        {"result 1-0 {White mates}", "result %s", "1-0"},
    };
    for (const auto& c : words) {
        SCOPED_TRACE(std::string(c.line));
        const std::optional<ScannedFields> fields = scanPattern(c.line, c.pattern);
        ASSERT_EQ(fields.has_value(), c.word.has_value());
        if (fields) {
            EXPECT_EQ(fields->words, std::vector<std::string>{*c.word});
        }
    }
}

TEST(LimitsTest, FixedTimeFixedDepthAndClock) {
    // Clock limits are the argument times 14 / 34, rounded down: 30000 gives 420000 / 34 = 12352,
    // and 1 gives 0. Negative times become 0 and large seconds stop at INT_MAX. The INT_MAX clock
    // row multiplies in 64 bits because the product does not fit an int.
    const struct {
        SearchLimits actual;
        SearchLimits expected;
    } cases[] = {
        {limitsForSeconds(10), {10000, 12}},
        {limitsForSeconds(1), {1000, 12}},
        {limitsForSeconds(0), {0, 12}},
        {limitsForSeconds(-5), {0, 12}},
        {limitsForSeconds(INT_MAX), {INT_MAX, 12}},
        {limitsForSeconds(INT_MIN), {0, 12}},
        {limitsForDepth(8), {180000, 8}},
        {limitsForDepth(0), {180000, 0}},
        {limitsForClock(30000), {12352, 12}},
        {limitsForClock(1000), {411, 12}},
        {limitsForClock(1), {0, 12}},
        {limitsForClock(0), {0, 12}},
        {limitsForClock(-250), {0, 12}},
        {limitsForClock(INT_MAX), {static_cast<int>(std::int64_t{INT_MAX} * 14 / 34), 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual.timeLimit, c.expected.timeLimit);
        EXPECT_EQ(c.actual.depthLimit, c.expected.depthLimit);
    }
}

}  // namespace
}  // namespace tarn
