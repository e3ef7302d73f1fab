#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/move.h"

namespace tarn {

class Board;
class HashTable;

// What one search of the root tells the GUI.
struct SearchReport {
    int depth = 0;
    // "multipv N" when several lines are asked for; 0 leaves it out.
    int lineNumber = 0;
    int selectiveDepth = 0;
    int score = 0;
    // Moves to mate, negative when the side to move is mated, 0 when it is mated now;
    // empty prints the score in centipawns.
    std::optional<int> mate;
    // The score is only a bound: the search failed high (lower) or low (upper).
    bool lowerBound = false;
    bool upperBound = false;
    // A search cut off by time or "stop" has no depth, score or line of its own.
    bool finished = true;
    std::int64_t nodes = 0;
    std::int64_t milliseconds = 0;
    int hashfull = 0;
    // Answers of the endgame tables, printed while tables are open.
    std::optional<std::uint64_t> tablebaseHits;
    std::vector<Move> line;
};

// "mate N" when the report has a mate distance, else "cp N".
std::string scoreText(const SearchReport& report);

// The distance in moves of a mate score of the classic search, from its line: the
// line, replayed from the board, must end in the mate the score claims. A mate score
// that its line does not prove gets no distance.
std::optional<int> provenMateDistance(Board& board, int score, const std::vector<Move>& line);

// Permille of the table in use, from its first thousand entries.
int hashfull(const HashTable& table);

// "info depth ... pv ...", or for a cut-off search "info nodes ... hashfull N".
std::string infoLine(const SearchReport& report);

}  // namespace tarn
