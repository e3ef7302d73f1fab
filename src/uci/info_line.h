#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/move.h"

namespace tarn {

class HashTable;

// What one search of the root tells the GUI.
struct SearchReport {
    int depth = 0;
    int selectiveDepth = 0;
    int score = 0;
    // The score is only a bound: the search failed high (lower) or low (upper).
    bool lowerBound = false;
    bool upperBound = false;
    // A search cut off by time or "stop" has no depth, score or line of its own.
    bool finished = true;
    std::int64_t nodes = 0;
    std::int64_t milliseconds = 0;
    int hashfull = 0;
    std::vector<Move> line;
};

// "cp N", or "mate N" in moves, negative when the side to move is mated.
std::string scoreText(int score);

// Permille of the table in use, from its first thousand entries.
int hashfull(const HashTable& table);

// "info depth ... pv ...", or for a cut-off search "info nodes ... hashfull N".
std::string infoLine(const SearchReport& report);

}  // namespace tarn
