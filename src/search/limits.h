#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/move.h"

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

// How far one think may go: a move's limits, and what the UCI mode adds to
// them. Both searches read the stop flag, the start and the root moves; pondering
// and the number of lines are the modern search's alone.
struct ThinkLimits : MoveLimits {
    // Raised by another thread to end the think at once ("stop").
    const std::atomic<bool>* stop = nullptr;
    // While this is raised the clock does not count: the think ponders.
    const std::atomic<bool>* pondering = nullptr;
    // The root moves searched; all when empty.
    std::vector<Move> searchMoves = {};
    // How many best lines each iteration finds, the best first.
    int lines = 1;
    // No further iteration once the best line mates in this many moves or fewer; 0: none.
    int mateMoves = 0;
    // The deepening ends once every line's mate is settled (a GUI shows each
    // iteration); benchmarks and tools search their full depth.
    bool endAtSettledMate = false;
    // The clock reading the times count from; the think's own start when empty.
    std::optional<std::int64_t> start = {};
};

}  // namespace tarn
