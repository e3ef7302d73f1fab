#include "search/time_manager.h"

#include <algorithm>

namespace tarn {

namespace {

// Without a number of moves to go, the clock is shared out as though this many were
// left. Thinks end well inside their share, so a game of 10 s and 0.1 s a move that
// planned on 30 kept 5 to 7 s to the end; 20 spends what the clock gives.
constexpr std::int64_t DEFAULT_MOVES_TO_GO = 20;

}  // namespace

// An iteration may start until the soft limit and run on to the hard one, which
// keeps most of the clock back: a think never spends more than a third of what is
// left, or half of it on the last move before the clock is refilled.
MoveTime planMoveTime(const ClockState& clock) {
    const std::int64_t available = std::max<std::int64_t>(clock.remaining - clock.overhead, 0);
    const std::int64_t increment = std::max<std::int64_t>(clock.increment, 0);
    const std::int64_t movesToGo = std::clamp<std::int64_t>(
        clock.movesToGo.value_or(DEFAULT_MOVES_TO_GO), 1, DEFAULT_MOVES_TO_GO);
    const std::int64_t share = available / movesToGo + increment;
    const std::int64_t ceiling = movesToGo == 1 ? available / 2 : available / 3;
    MoveTime time;
    time.hard = std::min(share * 3, ceiling);
    time.soft = std::min(share / 2, time.hard);
    return time;
}

}  // namespace tarn
