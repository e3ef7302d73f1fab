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
#include "search/limits.h"
#include "search/observer.h"
#include "search/search_constants.h"

namespace tarn {

class Evaluation;
class TranspositionTable;

// The modern search's own table unless told otherwise: the UCI option Hash's default.
inline constexpr std::size_t DEFAULT_TABLE_BYTES = std::size_t{16} << 20;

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
// (history, killers, counter-moves, the line, the counts) lives in this object,
// and so does its transposition table, which its threads share.
class ModernSearch {
  public:
    explicit ModernSearch(const EvaluationParameters& weights,
                          std::size_t tableBytes = DEFAULT_TABLE_BYTES);
    ~ModernSearch();
    ModernSearch(const ModernSearch&) = delete;
    ModernSearch& operator=(const ModernSearch&) = delete;

    // The best move for the side to move; the board is left as it was.
    ModernResult think(Board& board, const ThinkLimits& limits, SearchObserver* observer = nullptr);
    // Forgets what earlier games taught the move ordering.
    void clearHistory();
    // Searches beside the main one on threads of their own, sharing only the hash
    // table; 0 searches on the calling thread alone. The threads are built here and
    // parked between thinks.
    void setHelpers(int count);
    int helpers() const;

    // A new table of about this size, empty; the old one stays when there is no room
    // (std::bad_alloc).
    void resizeTable(std::size_t bytes);
    void clearTable();
    std::size_t tableBytes() const;
    // Permille of the table written by the last think.
    int hashfull() const;

    const EvaluationParameters& weights() const;
    // The margins, depths and reductions of the node search, the main thread's
    // and the helpers' alike; the table's by default.
    void setConstants(const SearchConstants& constants);
    const SearchConstants& constants() const;
    // Scores positions with the network, shared read-only with its owner; with none,
    // with the hand-written evaluation of the weights.
    void setNetwork(std::shared_ptr<const nnue::Network> network);
    const nnue::Network* network() const;
    // Read for the time limits; tests put a fixed clock here.
    Clock clock = wallClock;

  private:
    struct State;
    class HelperThreads;
    std::unique_ptr<TranspositionTable> table_;
    std::unique_ptr<State> state_;
    std::unique_ptr<HelperThreads> helpers_;
};

}  // namespace tarn
