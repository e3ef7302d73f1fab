#pragma once

#include <cstdint>
#include <functional>

namespace tarn {

// A clock reading in milliseconds. The search holds one so that tests can fix time.
using Clock = std::function<std::int64_t()>;

// Monotonic milliseconds: readings never wrap or jump backwards within a run.
std::int64_t wallClock();

}  // namespace tarn
