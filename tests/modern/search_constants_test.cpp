#include "modern/search_constants.h"

#include <gtest/gtest.h>

#include <set>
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

}  // namespace
}  // namespace tarn
