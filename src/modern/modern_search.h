#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "eval/evaluation_parameters.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/limits.h"
#include "search/observer.h"

namespace tarn {

class Evaluation;

namespace nnue {
struct Network;
}

// The deepest ply the modern search reaches.
inline constexpr int MODERN_MAX_PLY = 96;

// How long a think runs before it tells of each root move it starts.
inline constexpr std::int64_t ROOT_MOVES_TOLD_AFTER_MS = 3000;

struct ModernResult {
    // The empty move only when the side to move has no legal move.
    Move best;
    // The expected reply, or the empty move.
    Move ponder;
    int score = 0;
    int depth = 0;
    int selectiveDepth = 0;
    // Of every thread of the think.
    std::int64_t nodes = 0;
    // The lines of the last finished iteration, the best first.
    std::vector<RootLine> lines;
};

// The search for play: iterative deepening with aspiration windows over a
// principal-variation search with pruning and reductions. Everything it learns
// (history, killers, counter-moves, the line, the counts) lives in this object;
// only the hash table is shared, and it is handed in for each think.
class ModernSearch {
  public:
    explicit ModernSearch(const EvaluationParameters& weights);
    ~ModernSearch();
    ModernSearch(const ModernSearch&) = delete;
    ModernSearch& operator=(const ModernSearch&) = delete;

    // The best move for the side to move; the board is left as it was.
    ModernResult think(Board& board, HashTable& table, const ThinkLimits& limits,
                       SearchObserver* observer = nullptr);
    // Forgets what earlier games taught the move ordering.
    void clearHistory();
    // Searches beside the main one on threads of their own, sharing only the hash
    // table; 0 searches on the calling thread alone.
    void setHelpers(int count);
    int helpers() const { return static_cast<int>(helpers_.size()); }

    const EvaluationParameters& weights() const;
    // Scores positions with the network, shared read-only with its owner; with none,
    // with the hand-written evaluation of the weights.
    void setNetwork(std::shared_ptr<const nnue::Network> network);
    const nnue::Network* network() const;
    // Read for the time limits; tests put a fixed clock here.
    Clock clock = wallClock;

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<std::unique_ptr<State>> helpers_;
};

}  // namespace tarn
