#pragma once

#include <cstdint>

#include "search/clock.h"
#include "search/limits.h"
#include "uci/go_command.h"

namespace tarn {

// The deepest iteration the mode starts.
inline constexpr int MAX_UCI_DEPTH = 99;

// How one "go" ends, counted in milliseconds from its start: no new iteration
// after softLimit, the search cut off at hardLimit; or at the depth or the node
// count. An infinite search answers only after "stop". Times that never run out
// are NO_TIME_LIMIT, as the classic think's are.
struct SearchPlan {
    std::int64_t softLimit = NO_TIME_LIMIT;
    std::int64_t hardLimit = NO_TIME_LIMIT;
    int depthLimit = MAX_UCI_DEPTH;
    std::int64_t nodeLimit = NO_NODE_LIMIT;
    // Answer once a mate in this many moves or fewer is found; 0 looks for none.
    int mateMoves = 0;
    bool infinite = false;
    // The "go" gave a clock, but not the one of the side to move: the plan answers
    // at once rather than search without end.
    bool ownClockMissing = false;

    // The plan as the limits of a think that starts `elapsed` milliseconds after
    // the "go": its times that run out come that much sooner.
    MoveLimits limitsAfter(std::int64_t elapsed) const;
};

// The plan for the side to move. moveOverhead is what the GUI and the pipes
// take of each move; the hard limit never reaches into it.
SearchPlan planSearch(const GoCommand& go, int sideToMove, std::int64_t moveOverhead);

}  // namespace tarn
