#include "uci/time_plan.h"

#include <algorithm>

namespace tarn {

namespace {

// A time the GUI sent, within what a search can use; nothing below zero.
std::int64_t milliseconds(std::int64_t time) {
    return std::clamp<std::int64_t>(time, 0, NO_TIME_LIMIT);
}

// The share of the clock for one move. An iteration that starts before the soft
// limit may run on to the hard one, so the soft limit is well below the share.
void planClock(SearchPlan& plan, const GoCommand& go, int side, std::int64_t overhead) {
    const std::int64_t available =
        std::max<std::int64_t>(milliseconds(*go.time[side]) - overhead, 0);
    const std::int64_t increment = milliseconds(go.increment[side].value_or(0));
    const std::int64_t movesToGo = std::clamp<std::int64_t>(
        go.movesToGo.value_or(DEFAULT_MOVES_TO_GO), 1, DEFAULT_MOVES_TO_GO);
    const std::int64_t share = available / movesToGo + increment * 3 / 4;
    // Never more than a quarter of the clock, unless this is the last move before it is refilled.
    const std::int64_t ceiling = movesToGo == 1 ? available : available / 4;
    plan.hardLimit = std::min({plan.hardLimit, share * 3, ceiling});
    plan.softLimit = std::min(plan.softLimit, share * 3 / 5);
}

}  // namespace

SearchPlan planSearch(const GoCommand& go, int sideToMove, std::int64_t moveOverhead) {
    SearchPlan plan;
    if (go.time[sideToMove]) planClock(plan, go, sideToMove, moveOverhead);
    if (go.moveTime) {
        const std::int64_t budget =
            std::max<std::int64_t>(milliseconds(*go.moveTime) - moveOverhead, 0);
        plan.hardLimit = std::min(plan.hardLimit, budget);
    }
    plan.softLimit = std::min(plan.softLimit, plan.hardLimit);
    if (go.depth)
        plan.depthLimit = static_cast<int>(std::clamp<std::int64_t>(*go.depth, 1, MAX_UCI_DEPTH));
    if (go.nodes) plan.nodeLimit = std::max<std::int64_t>(*go.nodes, 1);
    // "go infinite" overrides every limit; a "go" without any limit runs until "stop" too.
    const bool limited = go.time[sideToMove] || go.moveTime || go.depth || go.nodes;
    if (go.infinite || !limited) {
        plan = SearchPlan{};
        plan.infinite = true;
    }
    return plan;
}

}  // namespace tarn
