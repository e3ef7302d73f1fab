#pragma once

#include <cstdint>
#include <vector>

#include "board/move.h"

namespace tarn {

// One finished (or cut-off) iteration, as a GUI is told it.
struct IterationReport {
    int depth = 0;
    // Which of the best lines this is, from 1.
    int lineNumber = 1;
    int selectiveDepth = 0;
    // From the side to move; beyond MATE_BOUND a mate, whose distance mateDistance gives.
    int score = 0;
    bool lowerBound = false;
    bool upperBound = false;
    // Of every thread of the think.
    std::int64_t nodes = 0;
    std::int64_t milliseconds = 0;
    // Answers of the endgame tables in this think.
    std::uint64_t tablebaseHits = 0;
    std::vector<Move> line;
    // False for a search that the clock or a stop cut off.
    bool finished = true;
};

// Told of each iteration of either search as it ends; the UCI mode prints it.
class SearchObserver {
  public:
    virtual ~SearchObserver() = default;
    virtual void iterationDone(const IterationReport& report) = 0;
    // A root move is about to be searched, once the think has run for a while.
    virtual void rootMoveStarted(int /*depth*/, const Move& /*move*/, int /*number*/) {}
};

// One of the best lines of an iteration: its first move and its score.
struct RootLine {
    Move move;
    int score = 0;
};

}  // namespace tarn
