#pragma once

#include <climits>
#include <cstdint>

namespace tarn {

// A time limit in milliseconds that never runs out: the depth, the nodes or a
// stop end the think instead.
inline constexpr int NO_TIME_LIMIT = INT32_MAX;
// A clock reading that never comes: a search started with it is never cut off.
inline constexpr std::int64_t NO_DEADLINE = INT64_MAX;
// A node count that is never reached.
inline constexpr std::int64_t NO_NODE_LIMIT = INT64_MAX;
// The deepest iteration a think starts when its limits name none deeper.
inline constexpr int MAX_DEPTH = 64;

// The limits of one move for either search. Times count in milliseconds from the
// think's start: no new iteration after softMs, the search cut off at hardMs. Both
// searches stop at the node count, the classic one within 1024 nodes.
struct MoveLimits {
    int depth = MAX_DEPTH;
    std::int64_t nodes = NO_NODE_LIMIT;
    std::int64_t softMs = NO_TIME_LIMIT;
    std::int64_t hardMs = NO_TIME_LIMIT;
};

}  // namespace tarn
