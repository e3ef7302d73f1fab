#include "uci/time_plan.h"

#include <algorithm>

#include "board/types.h"
#include "search/time_manager.h"

namespace tarn {

namespace {

// A time the GUI sent, within what a search can use; nothing below zero.
std::int64_t milliseconds(std::int64_t time) {
    return std::clamp<std::int64_t>(time, 0, NO_TIME_LIMIT);
}

// The share of the clock for one move, as the modern search's time manager plans it.
void planClock(SearchPlan& plan, const GoCommand& go, int side, std::int64_t overhead) {
    ClockState clock;
    clock.remaining = milliseconds(*go.time[side]);
    clock.increment = milliseconds(go.increment[side].value_or(0));
    clock.movesToGo = go.movesToGo;
    clock.overhead = overhead;
    const MoveTime time = planMoveTime(clock);
    plan.hardLimit = std::min(plan.hardLimit, time.hard);
    plan.softLimit = std::min(plan.softLimit, time.soft);
}

}  // namespace

MoveLimits SearchPlan::limitsAfter(std::int64_t elapsed) const {
    MoveLimits limits;
    limits.depth = depthLimit;
    limits.nodes = nodeLimit;
    limits.softMs = softLimit == NO_TIME_LIMIT ? NO_TIME_LIMIT : softLimit - elapsed;
    limits.hardMs = hardLimit == NO_TIME_LIMIT ? NO_TIME_LIMIT : hardLimit - elapsed;
    return limits;
}

SearchPlan planSearch(const GoCommand& go, int sideToMove, std::int64_t moveOverhead) {
    SearchPlan plan;
    if (go.time[sideToMove]) planClock(plan, go, sideToMove, moveOverhead);
    if (go.moveTime) {
        // A fixed time is spent whole: no soft limit cuts it short.
        const std::int64_t budget =
            std::max<std::int64_t>(milliseconds(*go.moveTime) - moveOverhead, 0);
        plan.hardLimit = std::min(plan.hardLimit, budget);
    }
    if (plan.softLimit != NO_TIME_LIMIT) plan.softLimit = std::min(plan.softLimit, plan.hardLimit);
    if (go.depth)
        plan.depthLimit = static_cast<int>(std::clamp<std::int64_t>(*go.depth, 1, MAX_UCI_DEPTH));
    if (go.nodes) plan.nodeLimit = std::max<std::int64_t>(*go.nodes, 1);
    if (go.mate)
        plan.mateMoves = static_cast<int>(std::clamp<std::int64_t>(*go.mate, 1, MAX_UCI_DEPTH));
    const bool limited = go.time[sideToMove] || go.moveTime || go.depth || go.nodes || go.mate;
    const bool someClock = go.time[WHITE] || go.time[BLACK] || go.increment[WHITE] ||
                           go.increment[BLACK] || go.movesToGo;
    if (!go.infinite && !limited && someClock) {
        // Only the other side's clock: nothing says how long this side may think.
        plan.ownClockMissing = true;
        plan.softLimit = plan.hardLimit = 0;
        return plan;
    }
    // "go infinite" overrides every limit; a "go" without any limit runs until "stop" too.
    if (go.infinite || !limited) {
        plan = SearchPlan{};
        plan.infinite = true;
    }
    return plan;
}

}  // namespace tarn
