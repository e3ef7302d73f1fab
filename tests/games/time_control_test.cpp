/*
 * Checks that time controls written in seconds convert to whole milliseconds and back, and that
 * clock readings are formatted from milliseconds.
 */
#include "games/time_control.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

TEST(TimeControlTest, SecondsWithDecimalsReadExactlyAndWriteBack) {
    const struct {
        // Text in seconds, values in milliseconds: 8+0.08 gives 8000 and 80. A missing increment
        // reads as 0 and is written out, so 60 comes back as 60+0.
        const char* text;
        std::int64_t base;
        std::int64_t increment;
        const char* written;
    } cases[] = {
        {"10+0.1", 10000, 100, "10+0.1"}, {"8+0.08", 8000, 80, "8+0.08"},
        {"60", 60000, 0, "60+0"},         {"0.5+0.001", 500, 1, "0.5+0.001"},
        {"2.25+1", 2250, 1000, "2.25+1"},
    };
    for (const auto& c : cases) {
        const auto control = parseTimeControl(c.text);
        ASSERT_TRUE(control) << c.text;
        EXPECT_EQ(*control, (TimeControl{c.base, c.increment})) << c.text;
        EXPECT_EQ(timeControlText(*control), c.written);
    }
    // A zero base, a fourth decimal and a number beyond 64 bits are refused, not rounded or
    // clamped.
    for (const char* bad : {"", "+", "0+1", "10+", "+0.1", "10+0.1234", "1e3", "-5+1", "10 +0.1",
                            "10+0.1+1", "86400", ".5", "5.", "99999999999999999999"}) {
        EXPECT_FALSE(parseTimeControl(bad)) << bad;
    }
}

TEST(TimeControlTest, ClockReadingsInHoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(clockText(9874), "0:00:09.874");
    EXPECT_EQ(clockText(3723004), "1:02:03.004");
    EXPECT_EQ(clockText(0), "0:00:00.000");
    // A clock that has run below zero shows as zero.
    EXPECT_EQ(clockText(-20), "0:00:00.000");
}

}  // namespace
}  // namespace tarn::test
