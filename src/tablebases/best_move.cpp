/*
 * Rates each legal move by probing the position it leads to, then picks the one that preference
 * ranks highest.
 */
#include "tablebases/probe.h"
#include "tablebases/tablebases.h"

namespace tarn::tablebases {

std::vector<RatedMove> rateMoves(const Board& board) {
    // One check covers the moves too: none adds a piece or restores a castling right.
    if (!fitsTables(board)) return {};
    Board scratch = board;
    std::vector<RatedMove> rated;
    for (const Move& move : board.generateMoves()) {
        scratch.makeMove(move);
        const auto after = valueOf(scratch, true);
        scratch.unmakeMove();
        // An unrated move might be the best, so a partial list is dropped.
        if (!after) return {};
        rated.push_back({move, valueBefore(*after)});
    }
    return rated;
}

std::optional<Move> bestMove(const Board& board) {
    const std::vector<RatedMove> rated = rateMoves(board);
    const RatedMove* best = nullptr;
    for (const RatedMove& candidate : rated) {
        if (!best || preference(candidate.value) > preference(best->value)) best = &candidate;
    }
    if (!best) return std::nullopt;
    return best->move;
}

}  // namespace tarn::tablebases
