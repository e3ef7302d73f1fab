#pragma once

#include <optional>
#include <string_view>

#include "engine/think.h"

namespace tarn {

// The deepest iteration under a time limit, and the time a depth limit allows.
inline constexpr int FIXED_TIME_DEPTH = 12;
inline constexpr int FIXED_DEPTH_TIME = 180000;

// The limits the console and the XBoard mode start with. A GUI that sends no
// "time", "st" or "sd" (a game without a clock) gets depth 5 a move, quick
// and steady, with the three minutes of a fixed depth only as a backstop.
inline constexpr SearchLimits CONSOLE_LIMITS{5000, FIXED_TIME_DEPTH};
inline constexpr SearchLimits XBOARD_LIMITS{FIXED_DEPTH_TIME, 5};

// A fixed time per move ("st"): saturated, never negative, with depth 12.
SearchLimits limitsForSeconds(int seconds);

// A fixed depth per move ("sd"), with three minutes to reach it.
SearchLimits limitsForDepth(int depth);

// The XBoard clock ("time"): the remaining centiseconds n give n × 14 / 34
// milliseconds, about a 24th of the clock, never negative, with depth 12.
SearchLimits limitsForClock(int centiseconds);

// What a GUI charges to the engine's clock for every move beyond the engine's
// own thinking: xboard's move animation and latency cost 75 to 99 ms a move.
inline constexpr int GUI_LAG_PER_MOVE = 100;
// The clock kept back for that lag over the moves ahead (30 of them), so that
// a clock without increment never decays to zero in the GUI's own lag.
inline constexpr int CLOCK_RESERVE = 30 * GUI_LAG_PER_MOVE;

// The think time planned on the XBoard clock: limitsForClock's share of the
// remaining time, but no more than a 24th of what lies beyond the reserve,
// plus the part of the increment (milliseconds) that the lag leaves; never
// more than half the clock beyond one move's lag. A long clock keeps its
// share: five minutes still give 12352 ms.
SearchLimits plannedForClock(int centiseconds, int incrementMilliseconds);

// The increment of a "level" command in milliseconds ("level 40 5 0",
// "level 0 0:05 0.1"), when its third field is a decimal number of seconds.
std::optional<int> levelIncrement(std::string_view line);

}  // namespace tarn
