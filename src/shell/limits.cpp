/*
 * Turns seconds, a depth or a clock reading into a time limit in milliseconds and a depth limit.
 * Arithmetic runs in 64 bits and is clamped at the end, so extreme input saturates instead of
 * overflowing. The increment that levelIncrement reads is meant for plannedForClock, which weighs
 * it against the clock.
 */
#include "shell/limits.h"

#include <algorithm>
#include <cstdint>

#include "text/characters.h"
#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

SearchLimits limitsForSeconds(int seconds) {
    return {std::max(0, clampToInt(std::int64_t{seconds} * 1000)), FIXED_TIME_DEPTH};
}

SearchLimits limitsForDepth(int depth) {
    return {FIXED_DEPTH_TIME, depth};
}

SearchLimits limitsForClock(int centiseconds) {
    return {std::max(0, clampToInt(std::int64_t{centiseconds} * 14 / 34)), FIXED_TIME_DEPTH};
}

SearchLimits plannedForClock(int centiseconds, int incrementMilliseconds) {
    const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t{centiseconds} * 10);
    const std::int64_t share = limitsForClock(centiseconds).timeLimit;
    // With 10 s left this gives (10000 - 3000) / 24 = 291 ms, less than the share of 411. Below
    // the 3 s reserve it is 0, leaving only the increment to spend.
    const std::int64_t beyondReserve = std::max<std::int64_t>(0, remaining - CLOCK_RESERVE) / 24;
    const std::int64_t increment =
        std::max(0, incrementMilliseconds) - std::int64_t{GUI_LAG_PER_MOVE};
    const std::int64_t planned =
        std::min(share, beyondReserve) + std::max<std::int64_t>(0, increment);
    // Guards against an increment larger than the clock: with 1 s left and a 2 s increment, 1900
    // ms is planned but (1000 - 100) / 2 = 450 is returned.
    const std::int64_t ceiling = std::max<std::int64_t>(0, remaining - GUI_LAG_PER_MOVE) / 2;
    return {clampToInt(std::min(planned, ceiling)), FIXED_TIME_DEPTH};
}

std::optional<int> levelIncrement(std::string_view line) {
    std::size_t position = 0;
    for (int field = 0; field < 3; ++field) {
        scanWord(line, position);
    }
    const std::string_view seconds = scanWord(line, position);
    if (seconds.empty() || !scanWord(line, position).empty()) return std::nullopt;
    std::int64_t milliseconds = 0;
    std::size_t at = 0;
    // The cap keeps a long run of digits from overflowing, here or in the multiplication by 1000
    // below.
    for (; at < seconds.size() && isDigit(seconds[at]); ++at)
        milliseconds = std::min<std::int64_t>(milliseconds * 10 + (seconds[at] - '0'), 1LL << 40);
    milliseconds *= 1000;
    // Digits may be missing before the point but not on both sides: ".5" gives 500, a lone "."
    // nothing.
    if (at == 0 && (seconds.size() < 2 || seconds[0] != '.')) return std::nullopt;
    if (at < seconds.size()) {
        if (seconds[at++] != '.') return std::nullopt;
        // "0.25" adds 200 and then 50. From the fourth decimal on the scale is 0, so digits are
        // still checked but add nothing.
        for (std::int64_t scale = 100; at < seconds.size(); ++at, scale /= 10) {
            if (!isDigit(seconds[at])) return std::nullopt;
            milliseconds += (seconds[at] - '0') * scale;
        }
    }
    return clampToInt(milliseconds);
}

}  // namespace tarn
