#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "search/limits.h"

namespace tarn {

// What the tools take from outside; the defaults are what "test" and
// "evolution" run with, tests replace them to run fast and reproducibly.
struct ToolOptions {
    // Where the population file, the PGN logs and the report live.
    std::filesystem::path directory = ".";
    // With depthLimit, the SearchLimits of every move the tools' engines think.
    // Milliseconds per move; empty means the tool's own (2000 test, 3000 evolution).
    std::optional<int> timePerMove;
    int depthLimit = 12;
    // Nodes per move for either engine; none unless given.
    std::int64_t nodesPerMove = NO_NODE_LIMIT;
    // Calendar time in whole seconds, for the PGN headers and the console lines.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // The evolution's seed; empty means the clock's seconds.
    std::optional<unsigned> seed;
    std::ostream* out = &std::cout;
    // One line per failed write of a file.
    std::ostream* warnings = &std::cerr;
};

// The tools' own times per move, in milliseconds.
inline constexpr int TEST_TIME_PER_MOVE = 2000;
inline constexpr int EVOLUTION_TIME_PER_MOVE = 3000;

inline constexpr const char* TESTING_FILE = "Testing.pgn";
inline constexpr const char* EVOLUTION_FILE = "Evolution.pgn";

}  // namespace tarn
