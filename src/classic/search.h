#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "eval/evaluation_parameters.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/limits.h"
#include "search/scores.h"

namespace tarn {

class Evaluation;
class History;

// Room of the principal-variation tables: a line holds at most this many moves.
inline constexpr int MAX_LINE = 100;
// A node beyond this ply returns at once.
inline constexpr int MAX_SEARCH_PLY = 98;
// Depth stored with mate and stalemate entries. They are exact at any depth; 12
// is the deepest iteration the console's and the XBoard clock's limits allow, so
// every probe of those searches takes them, and no shallower store of the same
// key replaces them.
inline constexpr int TERMINAL_DEPTH = 12;

// What one search of the root found. An aborted search keeps the best move and
// line of the last finished one.
struct RootResult {
    // pv[0], with the root's score.
    Move best;
    std::int32_t maxPly = 0;
    std::int64_t nodes = 0;
    bool aborted = false;
};

// The limits of a running think beyond its deadline and depth, which the engine
// sets (and tells its observer from): asked whether to stop while a search may be
// cut off, and after every search of the root whether to go deeper.
class DeepeningControl {
  public:
    virtual ~DeepeningControl() = default;
    // Polled with the clock once a search may be cut off: true ends it as the deadline does.
    virtual bool stopRequested() { return false; }
    // After every search of the root, with its window; false starts no further search.
    virtual bool searched(int /*alpha*/, int /*beta*/) { return true; }
};

// One engine's search state: the line tables, the counters of the running
// search, the time limit, the evaluation it owns and the hash table it is given.
class Search {
  public:
    // The table is the engine's, which the modern search shares.
    Search(const EvaluationParameters& parameters, HashTable& table);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Every field of every hash entry becomes zero.
    void clearHashTable();

    // One search of the root at the given depth and window. The result is also
    // left in pv, pvSize, pv[0].score and aborted.
    RootResult searchRoot(Board& board, int depth, int alpha, int beta, std::int64_t stop);
    int alphaBeta(Board& board, int depth, int alpha, int beta);
    int quiescence(Board& board, int alpha, int beta);
    // Records move as the best at the current ply, followed by the line one ply deeper.
    void updatePV(const Move& move);

    // The lines being built, row p from ply p: row 0 is the running search's best
    // line so far, which move ordering compares with pv.
    Move pvTable[MAX_LINE][MAX_LINE];
    std::int32_t pvLength[MAX_LINE];
    std::int32_t iterationDepth = 0;
    std::unique_ptr<Evaluation> evaluation;
    std::int64_t deadline = 0;
    bool aborted = false;
    // The line of the last finished search: row 0 as that search left it, all of it
    // (move ordering reads past pvSize too), with the search's score in pv[0].score.
    // Kept apart from row 0, which the running search rewrites while ordering still
    // follows this line.
    Move pv[MAX_LINE];
    std::int32_t pvSize = 0;
    std::int32_t ply = 0;
    std::int32_t maxPly = 0;
    // Moves made by the running search; 64 bits so that long searches cannot wrap.
    std::int64_t nodes = 0;
    // Moves made by every search of the running think.
    std::int64_t thinkNodes = 0;
    HashTable* hashTable;
    // The process's tables unless the engine gives the search tables of its own.
    History* history;
    // Read every 1024 nodes; tests put a fixed clock here.
    Clock clock = wallClock;
    // Set by the engine for one think.
    DeepeningControl* control = nullptr;
    // The root searches only these moves (a GUI's searchmoves), all when empty. The
    // root's hash entry then neither cuts the search off nor is stored: its score is
    // that of the moves allowed, not of the position.
    std::vector<Move> rootMoves;

  private:
    void checkTime();
    std::optional<int> hashCutoff(const HashEntry& entry, int alpha, int beta);
    std::optional<int> rootHashCutoff(const Board& board, const HashEntry& entry, int alpha,
                                      int beta);
    int nullMoveScore(Board& board, int depth, int beta);
    int childScore(Board& board, int childDepth, int alpha, int beta, bool pvFound);
    // The root's moves cut to rootMoves, in their order.
    void keepRootMoves(MoveList& list) const;
};

}  // namespace tarn
