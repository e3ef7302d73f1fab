#pragma once

#include <climits>
#include <cstdint>
#include <functional>

namespace tarn {

// A clock reading in milliseconds. The search holds one so that tests can fix time.
using Clock = std::function<std::int64_t()>;

// A think's time limit in milliseconds that never runs out: the depth alone
// (or a stop) ends the search.
inline constexpr int NO_TIME_LIMIT = INT32_MAX;

// Monotonic milliseconds: readings never wrap or jump backwards within a run.
std::int64_t wallClock();

}  // namespace tarn
