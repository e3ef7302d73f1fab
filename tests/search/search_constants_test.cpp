#include "search/search_constants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace tarn {
namespace {

// A tuner walks the table by name from each value in steps: every name is its own,
// and every value lies on its range's grid.
TEST(SearchConstants, NamesAreUniqueAndValuesLieOnTheirRanges) {
    std::set<std::string_view> names;
    for (const SearchConstant& constant : SEARCH_CONSTANTS) {
        SCOPED_TRACE(constant.name);
        EXPECT_TRUE(names.insert(constant.name).second);
        EXPECT_GT(constant.step, 0);
        EXPECT_LE(constant.min, constant.value);
        EXPECT_LE(constant.value, constant.max);
        EXPECT_EQ((constant.value - constant.min) % constant.step, 0);
    }
}

// What a tuner writes reads back as it was, whatever the values; a file may name
// only some constants, the rest keep the table's values.
TEST(SearchConstants, TheTextReadsBackAndAPartialFileKeepsTheRestAtTheDefaults) {
    SearchConstants edges;
    for (std::size_t row = 0; row < edges.values.size(); ++row)
        edges.values[row] = row % 2 == 0 ? SEARCH_CONSTANTS[row].min : SEARCH_CONSTANTS[row].max;
    SearchConstants read;
    ASSERT_EQ(readSearchConstants(searchConstantsText(edges), read), std::nullopt);
    EXPECT_EQ(read, edges);
    EXPECT_FALSE(read.defaults());

    SearchConstants partial;
    ASSERT_EQ(readSearchConstants("# tuned\n\n  RazorMargin 300  # by hand\n", partial),
              std::nullopt);
    EXPECT_EQ(partial.get<RAZOR_MARGIN>(), 300);
    EXPECT_EQ(partial.get<NULL_MOVE_MIN_DEPTH>(), NULL_MOVE_MIN_DEPTH.value);
    EXPECT_TRUE(SearchConstants{}.defaults());
}

// A refused text leaves the constants as they were, and says which line and why.
TEST(SearchConstants, RefusedTextsSayWhyAndChangeNothing) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"RazorMargin\n", "line 1: expected NAME VALUE"},
        {"RazorMargin 300 400\n", "line 1: expected NAME VALUE"},
        {"\nRazorMarg 300\n", "line 2: no search constant is named 'RazorMarg'"},
        {"RazorMargin 300\nRazorMargin 300\n", "line 2: RazorMargin is given twice"},
        {"RazorMargin 99\n", "line 1: bad value '99' for RazorMargin (100 to 500)"},
        {"NullMoveDepthDivisor 0\n", "line 1: bad value '0' for NullMoveDepthDivisor (2 to 8)"},
        {"RazorMargin 3e2\n", "line 1: bad value '3e2' for RazorMargin (100 to 500)"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.text);
        SearchConstants constants;
        constants.values[0] = SEARCH_CONSTANTS[0].max;
        const SearchConstants before = constants;
        EXPECT_EQ(readSearchConstants(refused.text, constants), std::string(refused.reason));
        EXPECT_EQ(constants, before);
    }
}

}  // namespace
}  // namespace tarn
