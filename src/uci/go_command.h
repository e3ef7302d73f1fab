#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// What a "go" line asks for; a limit the line does not give stays empty.
struct GoCommand {
    // Remaining clock and increment in milliseconds, by colour (white first).
    std::optional<std::int64_t> time[2];
    std::optional<std::int64_t> increment[2];
    std::optional<std::int64_t> movesToGo;
    std::optional<std::int64_t> moveTime;
    std::optional<std::int64_t> depth;
    std::optional<std::int64_t> nodes;
    // Search for a mate in this many moves, and answer once one is found.
    std::optional<std::int64_t> mate;
    bool infinite = false;
    // Search the expected reply until "ponderhit" or "stop"; the clock is for after the hit.
    bool ponder = false;
    // The root moves to search, as the GUI wrote them.
    std::vector<std::string> searchMoves;
    // One text per word that is not understood, number that is malformed or number
    // clamped into the range of its field.
    std::vector<std::string> problems;
};

// Reads the words after "go".
GoCommand parseGo(std::string_view line);

}  // namespace tarn
