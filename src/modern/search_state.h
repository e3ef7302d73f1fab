#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "modern/modern_search.h"
#include "modern/move_history.h"
#include "modern/move_picker.h"
#include "modern/transposition_table.h"
#include "nnue/accumulator_stack.h"
#include "nnue/network.h"
#include "search/hash_table.h"
#include "search/search_constants.h"

namespace tarn {

// Beyond every score, mates included.
inline constexpr int INFINITE_SCORE = 10001;
// Marks a ply whose static evaluation is unknown (the side to move was in check).
inline constexpr int NO_EVALUATION = -32000;

// What one ply of the running line knows.
struct PlyFrame {
    // The move made from this ply, or empty after a null move.
    Move move;
    // MoveHistory::pieceSquare of that move, -1 after a null move.
    int pieceSquare = -1;
    int staticEvaluation = NO_EVALUATION;
    Move killers[2];
    std::int32_t lineLength = 0;
    // Plies since the last capture or pawn move, for the fifty-move rule.
    int quietPlies = 0;
};

// Late move reductions in plies by depth and move number, from the constants.
struct ReductionTable {
    explicit ReductionTable(const SearchConstants& constants);
    int at(int depth, int count) const;

    std::array<std::array<std::int8_t, 64>, 64> plies{};
};

// Everything one ModernSearch keeps: what it learns across thinks (history,
// killers, counter-moves), and the counters and line of the running think.
struct ModernSearch::State {
    explicit State(const EvaluationParameters& weights) : evaluation(weights) {}

    // Told of every iteration (or window) that ends, with its line.
    using Reporter = std::function<void(IterationReport&)>;

    // Prepares a think of the board; the root moves it may search.
    void begin(Board& onBoard, TranspositionTable& onTable, const ThinkLimits& thinkLimits,
               std::int64_t startTime);
    // Iterative deepening over every line asked for.
    ModernResult deepen(const Reporter& report);

    int search(int depth, int alpha, int beta, int ply, bool cutNode);
    int quiescence(int alpha, int beta, int ply);

    // The steps of search, in the order a node takes them.
    struct Node;
    std::optional<int> endsBeforeSearch(Node& node);
    void evaluateStatically(Node& node);
    bool reverseFutilityPrunes(const Node& node) const;
    std::optional<int> razor(const Node& node);
    std::optional<int> nullMove(const Node& node);
    bool orderMoves(const Node& node, MovePicker& picker) const;
    int searchMoves(Node& node, MovePicker& picker);
    bool prunesMove(const Node& node, const Move& move, int value, int quietCount) const;
    int searchMove(const Node& node, const Move& move, int value, int moveCount);
    int principalVariationSearch(const Node& node, const Move& move, int value, int moveCount,
                                 int newDepth);
    int lateMoveReduction(const Node& node, const Move& move, int value, int moveCount,
                          int newDepth) const;

    // The margins and reductions the node search plays with from the next think.
    void useConstants(const SearchConstants& played);
    // The network, or the hand-written evaluation when there is none.
    void useNetwork(std::shared_ptr<const nnue::Network> played);
    // The static score of the board for its side to move.
    int staticScore();
    // The board's moves, with the network's accumulators pushed and popped beside them.
    void makeMove(const Move& move);
    void makeNullMove();
    void unmakeMove();

    // Counts a node; true once the running think must end.
    bool outOfBudget();
    void updateLine(int ply, const Move& move);
    void rewardQuiet(int ply, const Move& best, const Move* tried, int triedCount, int depth);
    // A repetition or too little material to mate: the position is a draw.
    bool drawn(int ply);
    bool fiftyMoveDraw(int ply);
    bool rootMoveSkipped(const Move& move) const;
    // Told to stop by the main search of its group (helpers), or by the think's limits.
    bool stopRaised() const {
        return (limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) ||
               (groupStop != nullptr && groupStop->load(std::memory_order_relaxed));
    }
    void clearHistory() {
        history.clear();
        counterMoves.fill(Move{});
    }
    bool timeCounts() const {
        return limits.pondering == nullptr || !limits.pondering->load(std::memory_order_relaxed);
    }

    Evaluation evaluation;
    SearchConstants constants;
    ReductionTable reductions{constants};
    std::shared_ptr<const nnue::Network> network;
    // One per ply of the line, while a network plays.
    std::optional<nnue::AccumulatorStack> accumulators;
    MoveHistory history;
    // The reply that refuted a move last time, by that move's piece and target square.
    std::array<Move, 12 * 64> counterMoves{};

    Board* board = nullptr;
    TranspositionTable* table = nullptr;
    ThinkLimits limits;
    Clock clock = wallClock;
    std::int64_t start = 0;
    std::int64_t nodes = 0;
    int selectiveDepth = 0;
    int rootDepth = 0;
    bool stopped = false;
    // A root move raised alpha in the running iteration.
    bool rootMoveFound = false;
    // Nodes as another thread may read them, brought up to date now and then.
    std::atomic<std::int64_t> publishedNodes{0};
    // Told of each root move the main search starts; empty in helpers.
    std::function<void(int depth, const Move& move, int number)> rootMoveStarted;
    // 0 for the main search; helpers count from 1 and skip some depths by it.
    int helperIndex = 0;
    // Raised when the main search of a helper ends.
    const std::atomic<bool>* groupStop = nullptr;
    // Root moves of better lines of this iteration, left out of the next line's search.
    std::vector<Move> rootExcluded;

    std::array<PlyFrame, MODERN_MAX_PLY + 4> frames{};
    std::array<std::array<Move, MODERN_MAX_PLY + 4>, MODERN_MAX_PLY + 4> lines{};
};

}  // namespace tarn
