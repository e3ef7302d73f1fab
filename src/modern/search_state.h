#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "modern/modern_search.h"
#include "modern/move_history.h"
#include "search/hash_table.h"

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
};

// Everything one ModernSearch keeps: what it learns across thinks (history,
// killers, counter-moves), and the counters and line of the running think.
struct ModernSearch::State {
    explicit State(const EvaluationParameters& weights) : evaluation(weights) {}

    int search(int depth, int alpha, int beta, int ply, bool cutNode);
    int quiescence(int alpha, int beta, int ply);

    // Counts a node; true once the running think must end.
    bool outOfBudget();
    void updateLine(int ply, const Move& move);
    void rewardQuiet(int ply, const Move& best, const Move* tried, int triedCount, int depth);
    bool drawnAt(int ply) const;

    Evaluation evaluation;
    MoveHistory history;
    // The reply that refuted a move last time, by that move's piece and target square.
    std::array<Move, 12 * 64> counterMoves{};

    Board* board = nullptr;
    HashTable* table = nullptr;
    ModernLimits limits;
    Clock clock = wallClock;
    std::int64_t start = 0;
    std::int64_t nodes = 0;
    int selectiveDepth = 0;
    int rootDepth = 0;
    bool stopped = false;
    // A root move raised alpha in the running iteration.
    bool rootMoveFound = false;

    std::array<PlyFrame, MODERN_MAX_PLY + 4> frames{};
    std::array<std::array<Move, MODERN_MAX_PLY + 4>, MODERN_MAX_PLY + 4> lines{};
};

}  // namespace tarn
