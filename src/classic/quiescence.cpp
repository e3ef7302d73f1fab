#include "classic/move_ordering.h"
#include "classic/search.h"
#include "eval/evaluation.h"

namespace tarn {

int Search::quiescence(Board& board, int alpha, int beta) {
    // The ordering reads this entry after the evaluation, and the evaluation its cache
    // slot after the check test: load both meanwhile.
    hashTable->prefetch(static_cast<std::uint32_t>(board.positionKey()));
    evaluation->cache.prefetch(board.positionKey());
    const int side = board.sideToMove;
    const bool inCheck = board.isAttacked(board.kingSquare[side], side);
    // The side to move stands pat even in check: cheap, at the price of mates
    // this search can miss; alphaBeta finds them once the line lies within depth.
    const int standPat = evaluation->evaluateCached(board);
    pvLength[ply] = ply;
    if (standPat > alpha) {
        if (standPat >= beta) return standPat;
        alpha = standPat;
    }
    // The line tables end at ply 99: a node there stands on its evaluation.
    if (ply >= MAX_LINE - 1) return alpha;

    MoveList list = inCheck ? board.generateMoves() : board.generateCaptures();
    const std::uint64_t key = board.positionKey();
    const auto keyLow = static_cast<std::uint32_t>(key);
    const auto keyHigh = static_cast<std::uint32_t>(key >> 32);
    orderMoves(*this, list, ply, keyLow, keyHigh);

    for (const Move& move : list) {
        board.makeMove(move);
        ++nodes;
        if (++ply > maxPly) maxPly = ply;
        const int score = -quiescence(board, -beta, -alpha);
        board.unmakeMove();
        --ply;
        if (score > alpha) {
            updatePV(move);
            if (score >= beta) return score;
            alpha = score;
        }
    }
    // Without the ply, unlike alphaBeta's mates: a mate met here scores the worst
    // there is, whatever its distance, and the entry reads the same from any ply.
    if (list.empty() && inCheck) {
        hashTable->storeNoMove(keyLow, keyHigh, TERMINAL_DEPTH, -MATE_SCORE, EXACT_BOUND);
        return -MATE_SCORE;
    }
    return alpha;
}

}  // namespace tarn
