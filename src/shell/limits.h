#pragma once

namespace tarn {

// What think is given for one move: milliseconds and the deepest iteration.
struct SearchLimits {
    int timeLimit = 0;
    int depthLimit = 0;
    friend bool operator==(const SearchLimits&, const SearchLimits&) = default;
};

// A fixed time per move ("st"): saturated, never negative, with depth 12.
SearchLimits limitsForSeconds(int seconds);

// A fixed depth per move ("sd"), with three minutes to reach it.
SearchLimits limitsForDepth(int depth);

// The XBoard clock ("time"): the remaining centiseconds n give n × 14 / 34
// milliseconds, about a 24th of the clock, never negative, with depth 12.
SearchLimits limitsForClock(int centiseconds);

}  // namespace tarn
