#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "board/random.h"
#include "modern/modern_search.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A think of the start position on a clock of the test's own.
ModernResult thinkOn(Clock clock, const ThinkLimits& limits) {
    seedRandom(1);
    const auto board = boardFromFen(START);
    const auto search = std::make_unique<ModernSearch>(EvaluationParameters{}, 1 << 20);
    search->clock = std::move(clock);
    return search->think(*board, limits);
}

ThinkLimits timed(int depth, std::int64_t softMs, std::int64_t hardMs) {
    ThinkLimits limits;
    limits.depth = depth;
    limits.softMs = softMs;
    limits.hardMs = hardMs;
    return limits;
}

// On a clock that stands still, the soft limit alone decides whether a next
// iteration starts: at 0 ms none does, at 1 ms every one does; while the think
// ponders the clock does not count at all.
TEST(TimeLimits, NoIterationStartsOnceTheSoftLimitHasPassed) {
    const Clock still = [] { return std::int64_t{5000}; };
    EXPECT_EQ(thinkOn(still, timed(6, 0, NO_TIME_LIMIT)).depth, 1);
    EXPECT_EQ(thinkOn(still, timed(6, 1, NO_TIME_LIMIT)).depth, 6);
    std::atomic<bool> pondering{true};
    ThinkLimits pondered = timed(6, 0, NO_TIME_LIMIT);
    pondered.pondering = &pondering;
    EXPECT_EQ(thinkOn(still, pondered).depth, 6);
}

// A clock that moves a millisecond each time it is read: the hard limit cuts the
// think off within a few time checks of passing, after the first iteration, which
// always ends; the same clock gives the same think.
TEST(TimeLimits, TheHardLimitCutsTheThinkOff) {
    const auto ticking = [] { return [now = std::int64_t{0}]() mutable { return now++; }; };
    const ModernResult cut = thinkOn(ticking(), timed(MAX_DEPTH, NO_TIME_LIMIT, 20));
    EXPECT_FALSE(cut.best.isEmpty());
    EXPECT_GE(cut.depth, 1);
    EXPECT_LT(cut.depth, MAX_DEPTH);
    EXPECT_LT(cut.nodes, 30 * 1024);
    EXPECT_EQ(thinkOn(ticking(), timed(MAX_DEPTH, NO_TIME_LIMIT, 20)).nodes, cut.nodes);
    EXPECT_GT(thinkOn(ticking(), timed(MAX_DEPTH, NO_TIME_LIMIT, 200)).nodes, cut.nodes);
}

}  // namespace
}  // namespace tarn::test
