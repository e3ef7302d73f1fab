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

namespace tarn {

class Evaluation;
class TranspositionTable;

// The modern search's own table unless told otherwise: the UCI option Hash's default.
inline constexpr std::size_t DEFAULT_TABLE_BYTES = std::size_t{16} << 20;

// The deepest iteration the modern search starts, and the deepest ply it reaches.
inline constexpr int MODERN_MAX_DEPTH = 64;
inline constexpr int MODERN_MAX_PLY = 96;
inline constexpr std::int64_t NO_NODE_LIMIT = INT64_MAX;
inline constexpr std::int64_t NO_TIME_BUDGET = INT64_MAX;

// The limits of one move for either search. Times count in milliseconds from the
// think's start: no new iteration after softMs, the search cut off at hardMs. Both
// searches stop at the node count, the classic one within 1024 nodes.
struct MoveLimits {
    int depth = MODERN_MAX_DEPTH;
    std::int64_t nodes = NO_NODE_LIMIT;
    std::int64_t softMs = NO_TIME_BUDGET;
    std::int64_t hardMs = NO_TIME_BUDGET;
};

// How far one think of the modern search may go: a move's limits, and what the
// UCI mode adds to them.
struct ModernLimits : MoveLimits {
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
};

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
};

// Told of each iteration as it ends; the UCI mode prints it.
class SearchObserver {
  public:
    virtual ~SearchObserver() = default;
    virtual void iterationDone(const IterationReport& report) = 0;
    // A root move is about to be searched, once the think has run for a while.
    virtual void rootMoveStarted(int /*depth*/, const Move& /*move*/, int /*number*/) {}
};

// How long a think runs before it tells of each root move it starts.
inline constexpr std::int64_t ROOT_MOVES_TOLD_AFTER_MS = 3000;

// One of the best lines of an iteration: its first move and its score.
struct RootLine {
    Move move;
    int score = 0;
};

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

// Moves to mate from a mate score (negative when the side to move is mated), 0 otherwise.
int mateDistance(int score);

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
    ModernResult think(Board& board, const ModernLimits& limits,
                       SearchObserver* observer = nullptr);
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
