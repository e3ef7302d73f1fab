// The nodes of the modern search: a principal-variation search with pruning
// and reductions above the horizon, and a capture search below it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "board/draw_rules.h"
#include "modern/exchange.h"
#include "modern/move_picker.h"
#include "modern/search_state.h"
#include "search/scores.h"
#include "search/search_constants.h"
#include "tablebases/tablebases.h"

namespace tarn {

namespace {

// The clock and the stop flag are read once in this many nodes; the node limit is compared at each
// node.
constexpr int TIME_CHECK_NODES = 1024;

// Mate scores count from the root in the search and from the node in the table.
int toTable(int score, int ply) {
    // Example: a node at ply 3 finds mate 7 plies from the root, MATE_SCORE - 7. It is stored as
    // MATE_SCORE - 4, and a node at ply 5 that reaches the same position reads it back as
    // MATE_SCORE - 9.
    if (score > MATE_BOUND) return score + ply;
    if (score < -MATE_BOUND) return score - ply;
    return score;
}
int fromTable(int score, int ply) {
    if (score > MATE_BOUND) return score - ply;
    if (score < -MATE_BOUND) return score + ply;
    return score;
}

// A tablebase value as a score counted from the root: the tables' mates are real mates.
int tablebaseScore(const tablebases::TablebaseValue& value, int ply) {
    // A win at ply 4 with 5 plies to mate gives MATE_SCORE - 9, so nearer mates score higher.
    // Whatever is neither a win nor a loss counts as a draw.
    switch (value.wdl) {
        case tablebases::Wdl::WIN:
            return MATE_SCORE - (ply + value.pliesToMate);
        case tablebases::Wdl::LOSS:
            return -MATE_SCORE + ply + value.pliesToMate;
        default:
            return 0;
    }
}

// Kings and pawns do not count: with those alone, having to move is often a disadvantage, and a
// null move would prove nothing.
bool hasPieces(const Board& board, int side) {
    return (board.pieceSets[side][KNIGHT] | board.pieceSets[side][BISHOP] |
            board.pieceSets[side][ROOK] | board.pieceSets[side][QUEEN]) != 0;
}

// A promotion without a capture is not quiet either, so it is ordered with the captures and stays
// out of the killers and the history.
bool isQuiet(const Move& move) {
    return !move.isCapture && !move.isPromotion;
}

// A hash entry as this node reads it, mate scores counted from the root.
struct Probe {
    bool found = false;
    Move move;
    int score = 0;
    int depth = 0;
    int bound = 0;

    // Depth is not looked at here: search compares it first, quiescence accepts any. A lower bound
    // of 50 cuts at beta 40 but not at beta 60.
    bool cuts(int alpha, int beta) const {
        return bound == EXACT_BOUND || (bound == LOWER_BOUND && score >= beta) ||
               (bound == UPPER_BOUND && score <= alpha);
    }
};

Probe probe(const TranspositionTable& table, std::uint64_t key, int ply) {
    Probe result;
    const std::optional<TableEntry> entry = table.probe(key);
    if (!entry) return result;
    result.found = true;
    result.move = entry->move;
    result.score = fromTable(entry->score, ply);
    result.depth = entry->depth;
    result.bound = entry->bound;
    return result;
}

// Capture search order: the hash move, then captures by their gain, evasions of
// check that take nothing by history.
void orderCaptures(MovePicker& picker, const Probe& hashed, const MoveHistory& history) {
    for (int i = 0; i < picker.size(); ++i) {
        const Move& move = picker.move(i);
        const int value = isQuiet(move) ? history.quietScore(move)
                                        : GOOD_CAPTURE_VALUE + captureGain(move) * 8 - move.piece;
        picker.setValue(i,
                        hashed.found && namesSameMove(move, hashed.move) ? HASH_MOVE_VALUE : value);
    }
}

// Delta pruning: even winning the piece outright would not reach alpha. SEE
// pruning: the capture loses material.
bool prunesCapture(const Board& board, const Move& move, int standPat, int alpha, int deltaMargin) {
    if (!move.isPromotion && standPat + captureGain(move) + deltaMargin <= alpha) return true;
    return !exchangeAtLeast(board, move, 0);
}

}  // namespace

ReductionTable::ReductionTable(const SearchConstants& constants) {
    const double base = constants.get<LMR_BASE>() / 100.0;
    const double divisor = constants.get<LMR_DIVISOR>() / 100.0;
    for (int depth = 1; depth < 64; ++depth)
        for (int count = 1; count < 64; ++count)
            plies[depth][count] =
                static_cast<std::int8_t>(base + std::log(depth) * std::log(count) / divisor);
}

int ReductionTable::at(int depth, int count) const {
    return plies[std::min(depth, 63)][std::min(count, 63)];
}

void ModernSearch::State::useConstants(const SearchConstants& played) {
    constants = played;
    reductions = ReductionTable(played);
}

bool ModernSearch::State::outOfBudget() {
    if (stopped) return true;
    // The child probes its entry first: start loading it while the node is counted.
    table->prefetch(board->positionKey());
    ++nodes;
    // The main search's first iteration always ends, so there is a move to play.
    if (rootDepth <= 1 && helperIndex == 0) return false;
    // A stop is read at every node, so that many threads on few cores all see it at
    // once; the clock only now and then.
    if (nodes >= limits.nodes || stopRaised()) {
        stopped = true;
    } else if (nodes % TIME_CHECK_NODES == 0) {
        publishedNodes.store(nodes, std::memory_order_relaxed);
        if (limits.hardMs != NO_TIME_LIMIT && timeCounts() && clock() - start >= limits.hardMs)
            stopped = true;
    }
    return stopped;
}

// Row ply of lines is filled from index ply on, and lineLength is the index past its end, not a
// count. With ply 2 and a child ending at 5, the move goes to index 2, and 3 and 4 are copied from
// the child. This must run before another child is searched, which would overwrite the deeper row.
void ModernSearch::State::updateLine(int ply, const Move& move) {
    auto& line = lines[static_cast<std::size_t>(ply)];
    const auto& deeper = lines[static_cast<std::size_t>(ply + 1)];
    line[static_cast<std::size_t>(ply)] = move;
    const int end = frames[static_cast<std::size_t>(ply + 1)].lineLength;
    for (int i = ply + 1; i < end; ++i)
        line[static_cast<std::size_t>(i)] = deeper[static_cast<std::size_t>(i)];
    frames[static_cast<std::size_t>(ply)].lineLength = std::max(end, ply + 1);
    if (ply == 0) rootMoveFound = true;
}

// An empty searchMoves list allows every root move that is not excluded.
bool ModernSearch::State::rootMoveSkipped(const Move& move) const {
    const auto same = [&move](const Move& other) { return namesSameMove(move, other); };
    if (std::any_of(rootExcluded.begin(), rootExcluded.end(), same)) return true;
    return !limits.searchMoves.empty() &&
           std::none_of(limits.searchMoves.begin(), limits.searchMoves.end(), same);
}

bool ModernSearch::State::drawn(int ply) {
    return fiftyMoveDraw(ply) || isRepetition(*board, board->positionKey()) ||
           insufficientMaterial(*board);
}

// Counts the node's plies toward the fifty-move rule; true when they draw. A
// mate on the hundredth ply still stands, as the rules say.
bool ModernSearch::State::fiftyMoveDraw(int ply) {
    if (ply == 0) return false;
    const auto at = static_cast<std::size_t>(ply);
    const UndoEntry& last = board->undoStack[static_cast<std::size_t>(board->undoCount - 1)];
    frames[at].quietPlies = restartsFiftyMoveCount(last) ? 0 : frames[at - 1].quietPlies + 1;
    if (frames[at].quietPlies < FIFTY_MOVE_PLIES) return false;
    const int side = board->sideToMove;
    return !board->isAttacked(board->kingSquare[side], side) || !board->generateMoves().empty();
}

// The quiet move that cut off gains, the quiet moves tried before it lose.
void ModernSearch::State::rewardQuiet(int ply, const Move& best, const Move* tried, int triedCount,
                                      int depth) {
    const int bonus = std::min(constants.get<HISTORY_BONUS_QUADRATIC>() * depth * depth +
                                   constants.get<HISTORY_BONUS_LINEAR>() * depth,
                               constants.get<HISTORY_BONUS_CAP>());
    const int oneBack = ply >= 1 ? frames[static_cast<std::size_t>(ply - 1)].pieceSquare : -1;
    const int twoBack = ply >= 2 ? frames[static_cast<std::size_t>(ply - 2)].pieceSquare : -1;
    history.updateQuiet(best, bonus);
    history.updateContinuation(oneBack, best, bonus);
    history.updateContinuation(twoBack, best, bonus);
    for (int i = 0; i < triedCount; ++i) {
        history.updateQuiet(tried[i], -bonus);
        history.updateContinuation(oneBack, tried[i], -bonus);
        history.updateContinuation(twoBack, tried[i], -bonus);
    }
    PlyFrame& frame = frames[static_cast<std::size_t>(ply)];
    if (!namesSameMove(frame.killers[0], best)) {
        frame.killers[1] = frame.killers[0];
        frame.killers[0] = best;
    }
    if (oneBack >= 0) counterMoves[static_cast<std::size_t>(oneBack)] = best;
}

// What one node of the search knows while it runs; alpha rises as moves are searched.
struct ModernSearch::State::Node {
    Node(int nodeDepth, int nodeAlpha, int nodeBeta, int nodePly, bool expectedCut)
        : depth(nodeDepth), alpha(nodeAlpha), beta(nodeBeta), ply(nodePly), cutNode(expectedCut) {}

    int depth;
    int alpha;
    int beta;
    int ply;
    bool cutNode;
    std::size_t at = static_cast<std::size_t>(ply);
    bool pvNode = beta - alpha > 1;
    bool root = ply == 0;
    bool inCheck = false;
    std::uint64_t key = 0;
    Probe hashed;
    // The static evaluation, or a hash bound that improves on it.
    int estimate = NO_EVALUATION;
    bool improving = false;
};

int ModernSearch::State::search(int depth, int alpha, int beta, int ply, bool cutNode) {
    Node node(depth, alpha, beta, ply, cutNode);
    frames[node.at].lineLength = ply;
    if (ply > selectiveDepth) selectiveDepth = ply;
    if (!node.root)
        if (const auto score = endsBeforeSearch(node)) return *score;
    const int side = board->sideToMove;
    node.inCheck = board->isAttacked(board->kingSquare[side], side);
    if (ply >= MODERN_MAX_PLY) return node.inCheck ? 0 : staticScore();
    if (node.depth <= 0) return quiescence(node.alpha, node.beta, ply);

    // Transposition table probe.
    node.key = board->positionKey();
    node.hashed = probe(*table, node.key, ply);
    if (!node.pvNode && node.hashed.found && node.hashed.depth >= node.depth &&
        node.hashed.cuts(node.alpha, node.beta))
        return node.hashed.score;

    evaluateStatically(node);
    // The grandchildren's killers came from another part of the tree.
    frames[node.at + 2].killers[0] = frames[node.at + 2].killers[1] = Move{};

    if (!node.pvNode && !node.inCheck) {
        if (reverseFutilityPrunes(node)) return node.estimate;
        if (const auto score = razor(node)) return *score;
        if (const auto score = nullMove(node)) return *score;
    }

    MovePicker picker([this] { return board->generateMoves(); });
    if (picker.size() == 0) return node.inCheck ? -MATE_SCORE + ply : 0;
    const bool hashMoveHere = orderMoves(node, picker);
    // Internal iterative reduction: without a hash move an expected cut or principal
    // node is searched a ply shallower, so the next iteration finds one.
    if (node.depth >= constants.get<IIR_MIN_DEPTH>() && !hashMoveHere && (node.pvNode || cutNode))
        --node.depth;
    return searchMoves(node, picker);
}

// Draws, mate distance pruning and the tablebase probe: a node that ends before
// it looks at a move.
std::optional<int> ModernSearch::State::endsBeforeSearch(Node& node) {
    if (drawn(node.ply)) return 0;
    // Mate distance pruning: no line from here ends in a nearer mate than one found.
    node.alpha = std::max(node.alpha, -MATE_SCORE + node.ply);
    node.beta = std::min(node.beta, MATE_SCORE - node.ply - 1);
    if (node.alpha >= node.beta) return node.alpha;
    // Tablebase probe: the tables know this position to the end.
    if (tablebases::largestPieces() > 0)
        if (const auto value = tablebases::probeDtm(*board))
            return tablebaseScore(*value, node.ply);
    return std::nullopt;
}

// Static evaluation, sharpened by a stored bound, and whether it improves on two
// plies ago.
void ModernSearch::State::evaluateStatically(Node& node) {
    PlyFrame& frame = frames[node.at];
    if (node.inCheck) {
        frame.staticEvaluation = NO_EVALUATION;
        return;
    }
    frame.staticEvaluation = std::clamp(staticScore(), -MATE_BOUND + 1, MATE_BOUND - 1);
    node.estimate = frame.staticEvaluation;
    const Probe& hashed = node.hashed;
    // A stored bound on the true score is a better guess than the static one.
    if (hashed.found && std::abs(hashed.score) < MATE_BOUND &&
        (hashed.bound == EXACT_BOUND ||
         (hashed.bound == LOWER_BOUND && hashed.score > node.estimate) ||
         (hashed.bound == UPPER_BOUND && hashed.score < node.estimate)))
        node.estimate = hashed.score;
    node.improving = node.ply >= 2 && frames[node.at - 2].staticEvaluation != NO_EVALUATION &&
                     frame.staticEvaluation > frames[node.at - 2].staticEvaluation;
}

// Reverse futility pruning: far above beta with little depth left, the opponent
// will not allow this.
bool ModernSearch::State::reverseFutilityPrunes(const Node& node) const {
    return node.depth <= constants.get<REVERSE_FUTILITY_MAX_DEPTH>() &&
           node.estimate - constants.get<REVERSE_FUTILITY_MARGIN>() *
                               (node.depth - (node.improving ? 1 : 0)) >=
               node.beta;
}

// Razoring: far below alpha, only captures can save it.
std::optional<int> ModernSearch::State::razor(const Node& node) {
    if (node.depth > constants.get<RAZOR_MAX_DEPTH>() ||
        node.estimate + constants.get<RAZOR_MARGIN>() * node.depth >= node.alpha)
        return std::nullopt;
    const int score = quiescence(node.alpha, node.alpha + 1, node.ply);
    if (stopped) return 0;
    if (score <= node.alpha) return score;
    return std::nullopt;
}

// Null move pruning: passing still holds beta, so a real move will too.
std::optional<int> ModernSearch::State::nullMove(const Node& node) {
    PlyFrame& frame = frames[node.at];
    const bool afterNullMove = node.ply >= 1 && frames[node.at - 1].pieceSquare < 0;
    if (node.depth < constants.get<NULL_MOVE_MIN_DEPTH>() || node.estimate < node.beta ||
        frame.staticEvaluation < node.beta || afterNullMove ||
        !hasPieces(*board, board->sideToMove))
        return std::nullopt;
    const int reduction =
        constants.get<NULL_MOVE_BASE_REDUCTION>() +
        node.depth / constants.get<NULL_MOVE_DEPTH_DIVISOR>() +
        std::min(constants.get<NULL_MOVE_SCORE_CAP>(),
                 (node.estimate - node.beta) / constants.get<NULL_MOVE_SCORE_DIVISOR>());
    frame.move = Move{};
    frame.pieceSquare = -1;
    makeNullMove();
    int score = 0;
    if (!outOfBudget())
        score = -search(node.depth - reduction, -node.beta, -node.beta + 1, node.ply + 1,
                        !node.cutNode);
    unmakeMove();
    if (stopped) return 0;
    if (score >= node.beta) return score > MATE_BOUND ? node.beta : score;
    return std::nullopt;
}

// Move ordering: the hash move, winning captures and queen promotions, the killers
// and the counter-move, quiet moves by history, then losing captures. True when
// the hash move is among the moves.
bool ModernSearch::State::orderMoves(const Node& node, MovePicker& picker) const {
    const PlyFrame& frame = frames[node.at];
    const int oneBack = node.ply >= 1 ? frames[node.at - 1].pieceSquare : -1;
    const int twoBack = node.ply >= 2 ? frames[node.at - 2].pieceSquare : -1;
    const Move counter = oneBack >= 0 ? counterMoves[static_cast<std::size_t>(oneBack)] : Move{};
    bool hashMoveHere = false;
    for (int i = 0; i < picker.size(); ++i) {
        const Move& move = picker.move(i);
        int value;
        if (node.hashed.found && namesSameMove(move, node.hashed.move)) {
            value = HASH_MOVE_VALUE;
            hashMoveHere = true;
        } else if (!isQuiet(move)) {
            const int gain = captureGain(move) * 8 - move.piece;
            const bool underPromotion = move.isPromotion && move.promotionPiece != QUEEN;
            value = !underPromotion && exchangeAtLeast(*board, move, 0) ? GOOD_CAPTURE_VALUE + gain
                                                                        : BAD_CAPTURE_VALUE + gain;
        } else if (namesSameMove(move, frame.killers[0])) {
            value = FIRST_KILLER_VALUE;
        } else if (namesSameMove(move, frame.killers[1])) {
            value = SECOND_KILLER_VALUE;
        } else if (namesSameMove(move, counter)) {
            value = COUNTER_MOVE_VALUE;
        } else {
            value = history.quietScore(move) + history.continuationScore(oneBack, move) +
                    history.continuationScore(twoBack, move);
        }
        picker.setValue(i, value);
    }
    return hashMoveHere;
}

// The move loop: each move not pruned is searched, the best raises alpha, a move
// at or above beta cuts the node off. The result goes to the histories and the table.
int ModernSearch::State::searchMoves(Node& node, MovePicker& picker) {
    const int originalAlpha = node.alpha;
    int best = -INFINITE_SCORE;
    Move bestMove;
    Move quietsTried[64];
    int quietCount = 0;
    int moveCount = 0;
    Move move;
    int value = 0;
    while (picker.next(move, value)) {
        if (node.root && rootMoveSkipped(move)) continue;
        const bool quiet = isQuiet(move);
        if (!node.root && best > -MATE_BOUND && prunesMove(node, move, value, quietCount)) continue;
        ++moveCount;
        if (node.root && rootMoveStarted) rootMoveStarted(node.depth, move, moveCount);
        const int score = searchMove(node, move, value, moveCount);
        if (stopped) return 0;

        if (score > best) {
            best = score;
            if (score > node.alpha) {
                bestMove = move;
                if (node.pvNode) updateLine(node.ply, move);
                if (score >= node.beta) break;
                node.alpha = score;
            }
        }
        if (quiet && quietCount < 64) quietsTried[quietCount++] = move;
    }
    // History updates: the quiet move that cut off, and the quiet moves tried before it.
    if (best >= node.beta && isQuiet(bestMove))
        rewardQuiet(node.ply, bestMove, quietsTried, quietCount, node.depth);

    // Transposition table store.
    const int bound = best >= node.beta      ? LOWER_BOUND
                      : best > originalAlpha ? EXACT_BOUND
                                             : UPPER_BOUND;
    const Move stored = bestMove.isEmpty() && node.hashed.found ? node.hashed.move : bestMove;
    table->store(node.key, node.depth, toTable(best, node.ply), stored, bound);
    return best;
}

// Late move pruning, futility pruning and SEE pruning of a move once a move has
// held off a mate: it is not worth searching.
bool ModernSearch::State::prunesMove(const Node& node, const Move& move, int value,
                                     int quietCount) const {
    const int depth = node.depth;
    if (isQuiet(move) && !node.inCheck && !move.givesCheck) {
        // Late move pruning: late quiet moves of a shallow node rarely matter.
        if (depth <= constants.get<LATE_MOVE_PRUNING_MAX_DEPTH>() &&
            quietCount >= (constants.get<LATE_MOVE_PRUNING_BASE>() + depth * depth) /
                              (node.improving ? 1 : 2))
            return true;
        // Futility pruning: the static score stays below alpha even with a margin.
        if (depth <= constants.get<FUTILITY_MAX_DEPTH>() &&
            frames[node.at].staticEvaluation + constants.get<FUTILITY_BASE>() +
                    constants.get<FUTILITY_MARGIN>() * depth <=
                node.alpha)
            return true;
        // SEE pruning: the move loses too much material to its square.
        return depth <= constants.get<QUIET_SEE_MAX_DEPTH>() &&
               !exchangeAtLeast(*board, move, -constants.get<QUIET_SEE_MARGIN>() * depth);
    }
    return !isQuiet(move) && depth <= constants.get<CAPTURE_SEE_MAX_DEPTH>() &&
           value < GOOD_CAPTURE_VALUE &&
           !exchangeAtLeast(*board, move, -constants.get<CAPTURE_SEE_MARGIN>() * depth);
}

// One move made, searched and taken back, with its check extension.
int ModernSearch::State::searchMove(const Node& node, const Move& move, int value, int moveCount) {
    // Check extension, within a budget of plies beyond the iteration's depth.
    const int extension =
        move.givesCheck && node.ply < constants.get<CHECK_EXTENSION_PLY_FACTOR>() * rootDepth ? 1
                                                                                              : 0;
    const int newDepth = node.depth - 1 + extension;
    PlyFrame& frame = frames[node.at];
    frame.move = move;
    frame.pieceSquare = MoveHistory::pieceSquare(move);
    makeMove(move);
    int score = 0;
    if (!outOfBudget()) score = principalVariationSearch(node, move, value, moveCount, newDepth);
    unmakeMove();
    return score;
}

// Principal variation search: the first move with the full window, the others with
// a null window, reduced when late; a move that beats alpha is searched again at
// full depth, then with the full window in a principal node.
int ModernSearch::State::principalVariationSearch(const Node& node, const Move& move, int value,
                                                  int moveCount, int newDepth) {
    const int ply = node.ply + 1;
    if (moveCount == 1)
        return -search(newDepth, -node.beta, -node.alpha, ply, !node.pvNode && !node.cutNode);
    const int reduction = lateMoveReduction(node, move, value, moveCount, newDepth);
    int score = -search(newDepth - reduction, -node.alpha - 1, -node.alpha, ply, true);
    if (score > node.alpha && reduction > 0)
        score = -search(newDepth, -node.alpha - 1, -node.alpha, ply, !node.cutNode);
    if (node.pvNode && score > node.alpha && score < node.beta)
        score = -search(newDepth, -node.beta, -node.alpha, ply, false);
    return score;
}

// Late move reductions: plies taken off a late move's null-window search, more in
// expected cut nodes, fewer for checks, killers and a good history.
int ModernSearch::State::lateMoveReduction(const Node& node, const Move& move, int value,
                                           int moveCount, int newDepth) const {
    const bool quiet = isQuiet(move);
    if (node.depth < constants.get<LMR_MIN_DEPTH>() || moveCount <= 1 + (node.pvNode ? 1 : 0) ||
        !(quiet || value < GOOD_CAPTURE_VALUE))
        return 0;
    int reduction = reductions.at(node.depth, moveCount);
    if (!node.pvNode) ++reduction;
    if (node.cutNode) ++reduction;
    if (node.improving) --reduction;
    if (node.inCheck || move.givesCheck) --reduction;
    if (value >= COUNTER_MOVE_VALUE && quiet) --reduction;
    if (quiet && value < COUNTER_MOVE_VALUE)
        reduction -= value / constants.get<LMR_HISTORY_DIVISOR>();
    return std::clamp(reduction, 0, std::max(newDepth - 1, 0));
}

int ModernSearch::State::quiescence(int alpha, int beta, int ply) {
    const auto at = static_cast<std::size_t>(ply);
    const bool pvNode = beta - alpha > 1;
    frames[at].lineLength = ply;
    if (ply > selectiveDepth) selectiveDepth = ply;
    if (fiftyMoveDraw(ply)) return 0;
    const int side = board->sideToMove;
    const bool inCheck = board->isAttacked(board->kingSquare[side], side);
    if (ply >= MODERN_MAX_PLY) return inCheck ? 0 : staticScore();

    const std::uint64_t key = board->positionKey();
    const Probe hashed = probe(*table, key, ply);
    if (!pvNode && hashed.found && hashed.cuts(alpha, beta)) return hashed.score;

    // Stand pat: out of check the side to move may take the static score.
    int best = -INFINITE_SCORE;
    int standPat = 0;
    const int originalAlpha = alpha;
    MovePicker picker(
        [this, inCheck] { return inCheck ? board->generateMoves() : board->generateCaptures(); });
    if (inCheck) {
        if (picker.size() == 0) return -MATE_SCORE + ply;
    } else {
        standPat = std::clamp(staticScore(), -MATE_BOUND + 1, MATE_BOUND - 1);
        if (standPat >= beta) return standPat;
        alpha = std::max(alpha, standPat);
        best = standPat;
    }
    orderCaptures(picker, hashed, history);
    Move bestMove;
    Move move;
    int value = 0;
    while (picker.next(move, value)) {
        if (!inCheck && prunesCapture(*board, move, standPat, alpha, constants.get<DELTA_MARGIN>()))
            continue;
        makeMove(move);
        if (outOfBudget()) {
            unmakeMove();
            return 0;
        }
        const int score = -quiescence(-beta, -alpha, ply + 1);
        unmakeMove();
        if (stopped) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                bestMove = move;
                if (pvNode) updateLine(ply, move);
                if (score >= beta) break;
                alpha = score;
            }
        }
    }
    // Transposition table store, at depth 0.
    const int bound = best >= beta                                  ? LOWER_BOUND
                      : best > originalAlpha && !bestMove.isEmpty() ? EXACT_BOUND
                                                                    : UPPER_BOUND;
    table->store(key, 0, toTable(best, ply), bestMove, bound);
    return best;
}

}  // namespace tarn
