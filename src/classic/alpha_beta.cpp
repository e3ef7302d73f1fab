#include <algorithm>
#include <optional>

#include "board/draw_rules.h"
#include "board/legal_line.h"
#include "classic/history.h"
#include "classic/move_ordering.h"
#include "classic/pruning_rules.h"
#include "classic/search.h"
#include "classic/search_abort.h"
#include "eval/evaluation.h"

namespace tarn {

namespace {

constexpr int TIME_CHECK_INTERVAL = 1024;
// Half the mate base, far beyond what material and placement give in a game: a
// null move that fails this low means that passing gets the side to move mated,
// so its moves here are searched deeper (extension's threat).
constexpr int THREAT_BOUND = -4999;

}  // namespace

// Leaves the search through searchRoot once the deadline has passed.
void Search::checkTime() {
    if (nodes % TIME_CHECK_INTERVAL != 0) return;
    if (clock() >= deadline ||
        (deadline != NO_DEADLINE && control != nullptr && control->stopRequested())) {
        aborted = true;
        throw SearchAborted{};
    }
}

// The score of passing the turn, searched shallower with a null window.
int Search::nullMoveScore(Board& board, int depth, int beta) {
    board.makeNullMove();
    ++ply;
    const int reduced = nullMoveDepth(depth);
    const int score = reduced > 0 ? -alphaBeta(board, reduced, -beta, -beta + 1)
                                  : -quiescence(board, -beta, -beta + 1);
    board.unmakeMove();
    --ply;
    return score;
}

// The score of the move just made, negated to this node's side. Once a move has
// raised alpha the others get a null window first, and a full one only when they
// land inside the window.
int Search::childScore(Board& board, int childDepth, int alpha, int beta, bool pvFound) {
    if (!pvFound) return -alphaBeta(board, childDepth, -beta, -alpha);
    const int score = -alphaBeta(board, childDepth, -alpha - 1, -alpha);
    if (alpha < score && score < beta) return -alphaBeta(board, childDepth, -beta, -alpha);
    return score;
}

// What a hash entry deep enough for this node answers, if it ends the node.
std::optional<int> Search::hashCutoff(const HashEntry& entry, int alpha, int beta) {
    if (entry.bound == EXACT_BOUND) {
        if (entry.score < beta) updatePV(entry.move());
        return entry.score;
    }
    if (entry.bound == UPPER_BOUND && alpha >= entry.score) return alpha;
    if (entry.bound == LOWER_BOUND && entry.score >= beta) return beta;
    return std::nullopt;
}

// Row 0 is the line think returns, so a cut-off at the root must leave there a
// legal move of this position, as this position makes it. Without one (an
// upper bound, a terminal entry, or a key collision) the root searches.
std::optional<int> Search::rootHashCutoff(const Board& board, const HashEntry& entry, int alpha,
                                          int beta) {
    const std::optional<Move> move = findLegalMove(board, entry.move());
    if (!move) return std::nullopt;
    if (entry.bound == EXACT_BOUND && entry.score < beta) {
        updatePV(*move);
        return entry.score;
    }
    const std::optional<int> score = hashCutoff(entry, alpha, beta);
    if (score) {
        pvTable[0][0] = *move;
        pvLength[0] = 1;
    }
    return score;
}

int Search::alphaBeta(Board& board, int depth, int alpha, int beta) {
    checkTime();
    pvLength[ply] = ply;
    const std::uint64_t key = board.positionKey();
    const auto keyLow = static_cast<std::uint32_t>(key);
    const auto keyHigh = static_cast<std::uint32_t>(key >> 32);
    if (ply > MAX_SEARCH_PLY) return beta;
    if (ply != 0 && isRepetition(board, key)) return 0;
    if (depth <= 0) return quiescence(board, alpha, beta);

    const bool restricted = ply == 0 && !rootMoves.empty();
    if (const std::optional<HashEntry> entry = hashTable->probe(keyLow, keyHigh);
        entry && entry->depth >= depth && !restricted) {
        const std::optional<int> score =
            ply == 0 ? rootHashCutoff(board, *entry, alpha, beta) : hashCutoff(*entry, alpha, beta);
        if (score) return *score;
    }

    const int side = board.sideToMove;
    const bool inCheck = board.isAttacked(board.kingSquare[side], side);

    bool threat = false;
    if (nullMoveAllowed(board, ply, inCheck,
                        nonPawnMaterialOf(board, side, evaluation->pieceValues))) {
        const int score = nullMoveScore(board, depth, beta);
        if (score >= beta) return beta;
        threat = score < THREAT_BOUND;
    }

    MoveList list = board.generateMoves();
    orderMoves(*this, list, ply, keyLow, keyHigh);
    if (list.empty()) {
        const int score = inCheck ? ply - MATE_SCORE : 0;
        hashTable->storeNoMove(keyLow, keyHigh, TERMINAL_DEPTH, score, EXACT_BOUND);
        return score;
    }

    // Extensions see the position's own count of moves.
    const int legalMoves = list.count;
    if (restricted) keepRootMoves(list);

    Move bestMove;
    int bound = UPPER_BOUND;
    bool pvFound = false;
    for (const Move& move : list) {
        board.makeMove(move);
        ++nodes;
        if (++ply > maxPly) maxPly = ply;
        const int childDepth = depth - 1 +
                               extension(board, move, ply, iterationDepth, inCheck, threat,
                                         legalMoves, evaluation->pieceValues);
        const int score = childScore(board, childDepth, alpha, beta, pvFound);
        board.unmakeMove();
        --ply;
        if (score > alpha) {
            history->add(move.colour, move.from, move.to, depth);
            updatePV(move);
            if (score >= beta) {
                if (!restricted) hashTable->store(keyLow, keyHigh, depth, score, move, LOWER_BOUND);
                return score;
            }
            alpha = score;
            bestMove = move;
            bound = EXACT_BOUND;
            pvFound = true;
        }
    }
    if (!restricted) hashTable->store(keyLow, keyHigh, depth, alpha, bestMove, bound);
    return alpha;
}

void Search::keepRootMoves(MoveList& list) const {
    int kept = 0;
    for (const Move& move : list) {
        const bool allowed =
            std::any_of(rootMoves.begin(), rootMoves.end(),
                        [&move](const Move& root) { return namesSameMove(move, root); });
        if (allowed) list[kept++] = move;
    }
    // None of them is the position's: every move is searched.
    if (kept > 0) list.count = kept;
}

}  // namespace tarn
