/*
 * Checks that a number is read only when the whole text is valid and in range, and that anything
 * else gives an empty result.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarn {
namespace {

// The strict reader: the whole text, digits with an optional minus, inside -10..60.
TEST(ReadNumber, WholeTextInsideTheRangeOnly) {
    const struct {
        std::string_view text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"0", 0},
        {"60", 60},
        {"61", std::nullopt},
        {"-11", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5x", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readNumber(c.text, -10, 60), c.value) << c.text;
    }
}

// Without bounds the limits are those of the type. One past the top, 2147483648 for int, must give
// nothing and not wrap to a negative value.
TEST(ReadNumber, WholeRangeOfTheType) {
    EXPECT_EQ(readNumber<int>("-2147483648"), INT32_MIN);
    EXPECT_EQ(readNumber<int>("2147483648"), std::nullopt);
    EXPECT_EQ(readNumber<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(readNumber<std::int64_t>("9223372036854775808"), std::nullopt);
}

}  // namespace
}  // namespace tarn
