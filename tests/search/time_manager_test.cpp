#include "search/time_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarn {
namespace {

// Over clocks from a second to an hour, with and without increment, moves to go
// and overhead: the think stops starting iterations before it must end, never
// spends what the overhead keeps back, and never takes more than a third of what
// is left, or half on the last move before the clock is refilled.
TEST(TimeManager, EveryPlanKeepsMostOfTheClock) {
    for (const std::int64_t remaining : {0LL, 1LL, 1000LL, 60000LL, 3600000LL}) {
        for (const std::int64_t increment : {-50LL, 0LL, 100LL, 5000LL}) {
            for (const std::optional<std::int64_t> movesToGo :
                 {std::optional<std::int64_t>{}, std::optional<std::int64_t>{0},
                  std::optional<std::int64_t>{1}, std::optional<std::int64_t>{2},
                  std::optional<std::int64_t>{40}}) {
                for (const std::int64_t overhead : {0LL, 50LL, 5000LL}) {
                    const ClockState clock{remaining, increment, movesToGo, overhead};
                    const MoveTime time = planMoveTime(clock);
                    SCOPED_TRACE(::testing::Message() << remaining << " " << increment << " "
                                                      << movesToGo.value_or(-1) << " " << overhead);
                    const std::int64_t available = std::max<std::int64_t>(remaining - overhead, 0);
                    const bool lastMove = movesToGo && *movesToGo <= 1;
                    EXPECT_GE(time.soft, 0);
                    EXPECT_LE(time.soft, time.hard);
                    EXPECT_LE(time.hard, lastMove ? available / 2 : available / 3);
                }
            }
        }
    }
}

TEST(TimeManager, ShareOfTheClockAndTheIncrement) {
    const struct {
        ClockState clock;
        MoveTime time;
    } cases[] = {
        // A twentieth of the clock and the increment; three times that at most.
        {{60000, 0, {}, 0}, {1500, 9000}},
        {{60000, 1000, {}, 0}, {2000, 12000}},
        // The overhead is never counted as time to spend.
        {{60050, 0, {}, 50}, {1500, 9000}},
        // Ten moves to go share the clock ten ways.
        {{60000, 0, 10, 0}, {3000, 18000}},
        // The last move before the clock is refilled takes at most half.
        {{60000, 0, 1, 0}, {30000, 30000}},
        // An empty clock plans no time at all.
        {{0, 0, {}, 0}, {0, 0}},
        {{40, 0, {}, 50}, {0, 0}},
    };
    for (const auto& c : cases) {
        const MoveTime time = planMoveTime(c.clock);
        EXPECT_EQ(time.soft, c.time.soft) << c.clock.remaining << " " << c.clock.increment;
        EXPECT_EQ(time.hard, c.time.hard) << c.clock.remaining << " " << c.clock.increment;
    }
}

}  // namespace
}  // namespace tarn
