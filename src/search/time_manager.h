#pragma once

#include <cstdint>
#include <optional>

namespace tarn {

// A game clock as one side sees it before a move, in milliseconds.
struct ClockState {
    std::int64_t remaining = 0;
    std::int64_t increment = 0;
    // Moves until the clock is refilled; empty for a sudden-death or increment clock.
    std::optional<std::int64_t> movesToGo;
    // What the GUI and the pipes take of each move; never spent by the search.
    std::int64_t overhead = 0;
};

// When a think on this clock should stop: no new iteration after soft, cut off at hard.
struct MoveTime {
    std::int64_t soft = 0;
    std::int64_t hard = 0;
};

MoveTime planMoveTime(const ClockState& clock);

}  // namespace tarn
