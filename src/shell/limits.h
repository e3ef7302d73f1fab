#pragma once

namespace tarn {

// What think is given for one move: milliseconds and the deepest iteration.
struct SearchLimits {
    int timeLimit = 0;
    int depthLimit = 0;
    friend bool operator==(const SearchLimits&, const SearchLimits&) = default;
};

// The deepest iteration under a time limit, and the time a depth limit allows.
inline constexpr int FIXED_TIME_DEPTH = 12;
inline constexpr int FIXED_DEPTH_TIME = 180000;

// The limits the console and the XBoard mode start with.
inline constexpr SearchLimits CONSOLE_LIMITS{5000, FIXED_TIME_DEPTH};
inline constexpr SearchLimits XBOARD_LIMITS{FIXED_DEPTH_TIME, 5};

// A fixed time per move ("st"): saturated, never negative, with depth 12.
SearchLimits limitsForSeconds(int seconds);

// A fixed depth per move ("sd"), with three minutes to reach it.
SearchLimits limitsForDepth(int depth);

// The XBoard clock ("time"): the remaining centiseconds n give n × 14 / 34
// milliseconds, about a 24th of the clock, never negative, with depth 12.
SearchLimits limitsForClock(int centiseconds);

}  // namespace tarn
