// The nodes of the modern search: a principal-variation search with pruning
// and reductions above the horizon, and a capture search below it.
#include <algorithm>
#include <cmath>

#include "board/draw_rules.h"
#include "modern/exchange.h"
#include "modern/move_picker.h"
#include "modern/search_state.h"
#include "search/scores.h"
#include "tablebases/tablebases.h"

namespace tarn {

namespace {

// Order values: the hash move, winning captures and queen promotions, the killers
// and the counter-move, then quiet moves by history, then losing captures.
constexpr int HASH_MOVE_VALUE = 1 << 30;
constexpr int GOOD_CAPTURE_VALUE = 1 << 28;
constexpr int FIRST_KILLER_VALUE = 1 << 27;
constexpr int SECOND_KILLER_VALUE = FIRST_KILLER_VALUE - 1;
constexpr int COUNTER_MOVE_VALUE = FIRST_KILLER_VALUE - 2;
constexpr int BAD_CAPTURE_VALUE = -(1 << 28);

constexpr int TIME_CHECK_NODES = 1024;

// Late-move reductions by depth and move number.
const auto REDUCTIONS = [] {
    std::array<std::array<std::int8_t, 64>, 64> table{};
    for (int depth = 1; depth < 64; ++depth)
        for (int count = 1; count < 64; ++count)
            table[depth][count] =
                static_cast<std::int8_t>(0.75 + std::log(depth) * std::log(count) / 2.25);
    return table;
}();

int reductionFor(int depth, int count) {
    return REDUCTIONS[std::min(depth, 63)][std::min(count, 63)];
}

// Mate scores count from the root in the search and from the node in the table.
int toTable(int score, int ply) {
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
    switch (value.wdl) {
        case tablebases::Wdl::WIN:
            return MATE_SCORE - (ply + value.pliesToMate);
        case tablebases::Wdl::LOSS:
            return -MATE_SCORE + ply + value.pliesToMate;
        default:
            return 0;
    }
}

std::uint32_t lowHalf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key);
}
std::uint32_t highHalf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}

bool hasPieces(const Board& board, int side) {
    return (board.pieceSets[side][KNIGHT] | board.pieceSets[side][BISHOP] |
            board.pieceSets[side][ROOK] | board.pieceSets[side][QUEEN]) != 0;
}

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

    bool cuts(int alpha, int beta) const {
        return bound == EXACT_BOUND || (bound == LOWER_BOUND && score >= beta) ||
               (bound == UPPER_BOUND && score <= alpha);
    }
};

Probe probe(const HashTable& table, std::uint64_t key, int ply) {
    Probe result;
    const std::optional<HashEntry> entry = table.probe(lowHalf(key), highHalf(key));
    if (!entry || entry->bound == 0) return result;
    const HashEntry& copy = *entry;
    result.found = true;
    result.move = copy.move();
    result.score = fromTable(copy.score, ply);
    result.depth = copy.depth;
    result.bound = copy.bound;
    return result;
}

}  // namespace

bool ModernSearch::State::outOfBudget() {
    if (stopped) return true;
    // The child probes its entry first: start loading it while the node is counted.
    table->prefetch(lowHalf(board->positionKey()));
    ++nodes;
    // The first iteration always ends, so there is a move to play.
    if (rootDepth <= 1) return false;
    if (nodes >= limits.nodes) {
        stopped = true;
    } else if (nodes % TIME_CHECK_NODES == 0) {
        publishedNodes.store(nodes, std::memory_order_relaxed);
        if ((limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) ||
            (limits.hardMs != NO_TIME_LIMIT && timeCounts() && clock() - start >= limits.hardMs))
            stopped = true;
    }
    return stopped;
}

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

bool ModernSearch::State::rootMoveSkipped(const Move& move) const {
    const auto same = [&move](const Move& other) { return namesSameMove(move, other); };
    if (std::any_of(rootExcluded.begin(), rootExcluded.end(), same)) return true;
    return !limits.searchMoves.empty() &&
           std::none_of(limits.searchMoves.begin(), limits.searchMoves.end(), same);
}

bool ModernSearch::State::drawnAt(int) const {
    return isRepetition(*board, board->positionKey()) || insufficientMaterial(*board);
}

// The quiet move that cut off gains, the quiet moves tried before it lose.
void ModernSearch::State::rewardQuiet(int ply, const Move& best, const Move* tried, int triedCount,
                                      int depth) {
    const int bonus = std::min(16 * depth * depth + 32 * depth, 1600);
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

int ModernSearch::State::search(int depth, int alpha, int beta, int ply, bool cutNode) {
    const auto at = static_cast<std::size_t>(ply);
    const bool pvNode = beta - alpha > 1;
    const bool root = ply == 0;
    frames[at].lineLength = ply;
    if (ply > selectiveDepth) selectiveDepth = ply;
    if (!root) {
        if (drawnAt(ply)) return 0;
        // No line from here can end in a nearer mate than one already found.
        alpha = std::max(alpha, -MATE_SCORE + ply);
        beta = std::min(beta, MATE_SCORE - ply - 1);
        if (alpha >= beta) return alpha;
        // The tables know this position to the end: the node ends with their answer.
        if (tablebases::largestPieces() > 0)
            if (const auto value = tablebases::probeDtm(*board)) return tablebaseScore(*value, ply);
    }
    const int side = board->sideToMove;
    const bool inCheck = board->isAttacked(board->kingSquare[side], side);
    if (ply >= MODERN_MAX_PLY) return inCheck ? 0 : evaluation.evaluateCached(*board);
    if (depth <= 0) return quiescence(alpha, beta, ply);

    const std::uint64_t key = board->positionKey();
    const Probe hashed = probe(*table, key, ply);
    if (!pvNode && hashed.found && hashed.depth >= depth && hashed.cuts(alpha, beta))
        return hashed.score;

    PlyFrame& frame = frames[at];
    int estimate = NO_EVALUATION;
    if (!inCheck) {
        frame.staticEvaluation =
            std::clamp(evaluation.evaluateCached(*board), -MATE_BOUND + 1, MATE_BOUND - 1);
        estimate = frame.staticEvaluation;
        // A stored bound on the true score is a better guess than the static one.
        if (hashed.found && std::abs(hashed.score) < MATE_BOUND &&
            (hashed.bound == EXACT_BOUND ||
             (hashed.bound == LOWER_BOUND && hashed.score > estimate) ||
             (hashed.bound == UPPER_BOUND && hashed.score < estimate)))
            estimate = hashed.score;
    } else {
        frame.staticEvaluation = NO_EVALUATION;
    }
    const bool improving = !inCheck && ply >= 2 &&
                           frames[at - 2].staticEvaluation != NO_EVALUATION &&
                           frame.staticEvaluation > frames[at - 2].staticEvaluation;
    frames[at + 2].killers[0] = frames[at + 2].killers[1] = Move{};

    if (!pvNode && !inCheck) {
        // Far above beta with little depth left: the opponent will not allow this.
        if (depth <= 7 && estimate - 90 * (depth - (improving ? 1 : 0)) >= beta) return estimate;
        // Far below alpha: only captures can save it.
        if (depth <= 2 && estimate + 250 * depth < alpha) {
            const int score = quiescence(alpha, alpha + 1, ply);
            if (stopped) return 0;
            if (score <= alpha) return score;
        }
        // Passing still holds beta: a real move will too.
        const bool afterNullMove = ply >= 1 && frames[at - 1].pieceSquare < 0;
        if (depth >= 3 && estimate >= beta && frame.staticEvaluation >= beta && !afterNullMove &&
            hasPieces(*board, side)) {
            const int reduction = 3 + depth / 4 + std::min(3, (estimate - beta) / 200);
            frame.move = Move{};
            frame.pieceSquare = -1;
            board->makeNullMove();
            if (outOfBudget()) {
                board->unmakeMove();
                return 0;
            }
            const int score = -search(depth - reduction, -beta, -beta + 1, ply + 1, !cutNode);
            board->unmakeMove();
            if (stopped) return 0;
            if (score >= beta) return score > MATE_BOUND ? beta : score;
        }
    }

    MovePicker picker([this] { return board->generateMoves(); });
    if (picker.size() == 0) return inCheck ? -MATE_SCORE + ply : 0;

    const int oneBack = ply >= 1 ? frames[at - 1].pieceSquare : -1;
    const int twoBack = ply >= 2 ? frames[at - 2].pieceSquare : -1;
    const Move counter = oneBack >= 0 ? counterMoves[static_cast<std::size_t>(oneBack)] : Move{};
    bool hashMoveHere = false;
    for (int i = 0; i < picker.size(); ++i) {
        const Move& move = picker.move(i);
        int value;
        if (hashed.found && namesSameMove(move, hashed.move)) {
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
    // Without a hash move an expected cut or principal node is searched a ply shallower,
    // so the next iteration finds one.
    if (depth >= 4 && !hashMoveHere && (pvNode || cutNode)) --depth;

    const int originalAlpha = alpha;
    int best = -INFINITE_SCORE;
    Move bestMove;
    Move quietsTried[64];
    int quietCount = 0;
    int moveCount = 0;
    Move move;
    int value = 0;
    while (picker.next(move, value)) {
        if (root && rootMoveSkipped(move)) continue;
        const bool quiet = isQuiet(move);
        if (!root && best > -MATE_BOUND) {
            if (quiet && !inCheck && !move.givesCheck) {
                // Late quiet moves of a shallow node rarely matter.
                if (depth <= 8 && quietCount >= (3 + depth * depth) / (improving ? 1 : 2)) continue;
                if (depth <= 8 && frame.staticEvaluation + 100 + 90 * depth <= alpha) continue;
                if (depth <= 8 && !exchangeAtLeast(*board, move, -60 * depth)) continue;
            } else if (!quiet && depth <= 6 && value < GOOD_CAPTURE_VALUE &&
                       !exchangeAtLeast(*board, move, -100 * depth)) {
                continue;
            }
        }
        ++moveCount;
        if (root && rootMoveStarted) rootMoveStarted(depth, move, moveCount);
        // Checks are searched a ply deeper, within a budget of twice the iteration's depth.
        const int extension = move.givesCheck && ply < 2 * rootDepth ? 1 : 0;
        const int newDepth = depth - 1 + extension;
        frame.move = move;
        frame.pieceSquare = MoveHistory::pieceSquare(move);
        board->makeMove(move);
        if (outOfBudget()) {
            board->unmakeMove();
            return 0;
        }
        int score;
        if (moveCount == 1) {
            score = -search(newDepth, -beta, -alpha, ply + 1, !pvNode && !cutNode);
        } else {
            int reduction = 0;
            if (depth >= 3 && moveCount > 1 + (pvNode ? 1 : 0) &&
                (quiet || value < GOOD_CAPTURE_VALUE)) {
                reduction = reductionFor(depth, moveCount);
                if (!pvNode) ++reduction;
                if (cutNode) ++reduction;
                if (improving) --reduction;
                if (inCheck || move.givesCheck) --reduction;
                if (value >= COUNTER_MOVE_VALUE && quiet) --reduction;
                if (quiet && value < COUNTER_MOVE_VALUE) reduction -= value / 8192;
                reduction = std::clamp(reduction, 0, std::max(newDepth - 1, 0));
            }
            score = -search(newDepth - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && reduction > 0)
                score = -search(newDepth, -alpha - 1, -alpha, ply + 1, !cutNode);
            if (pvNode && score > alpha && score < beta)
                score = -search(newDepth, -beta, -alpha, ply + 1, false);
        }
        board->unmakeMove();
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
        if (quiet && quietCount < 64) quietsTried[quietCount++] = move;
    }
    if (best >= beta && isQuiet(bestMove))
        rewardQuiet(ply, bestMove, quietsTried, quietCount, depth);

    const int bound = best >= beta ? LOWER_BOUND : best > originalAlpha ? EXACT_BOUND : UPPER_BOUND;
    const Move stored = bestMove.isEmpty() && hashed.found ? hashed.move : bestMove;
    table->store(lowHalf(key), highHalf(key), depth, toTable(best, ply), stored, bound);
    return best;
}

int ModernSearch::State::quiescence(int alpha, int beta, int ply) {
    const auto at = static_cast<std::size_t>(ply);
    const bool pvNode = beta - alpha > 1;
    frames[at].lineLength = ply;
    if (ply > selectiveDepth) selectiveDepth = ply;
    const int side = board->sideToMove;
    const bool inCheck = board->isAttacked(board->kingSquare[side], side);
    if (ply >= MODERN_MAX_PLY) return inCheck ? 0 : evaluation.evaluateCached(*board);

    const std::uint64_t key = board->positionKey();
    const Probe hashed = probe(*table, key, ply);
    if (!pvNode && hashed.found && hashed.cuts(alpha, beta)) return hashed.score;

    int best = -INFINITE_SCORE;
    int standPat = 0;
    const int originalAlpha = alpha;
    MovePicker picker(
        [this, inCheck] { return inCheck ? board->generateMoves() : board->generateCaptures(); });
    if (inCheck) {
        if (picker.size() == 0) return -MATE_SCORE + ply;
    } else {
        standPat = std::clamp(evaluation.evaluateCached(*board), -MATE_BOUND + 1, MATE_BOUND - 1);
        if (standPat >= beta) return standPat;
        alpha = std::max(alpha, standPat);
        best = standPat;
    }
    for (int i = 0; i < picker.size(); ++i) {
        const Move& move = picker.move(i);
        const int value = isQuiet(move) ? history.quietScore(move)
                                        : GOOD_CAPTURE_VALUE + captureGain(move) * 8 - move.piece;
        picker.setValue(i,
                        hashed.found && namesSameMove(move, hashed.move) ? HASH_MOVE_VALUE : value);
    }
    Move bestMove;
    Move move;
    int value = 0;
    while (picker.next(move, value)) {
        if (!inCheck) {
            // Even winning the piece outright would not reach alpha.
            if (!move.isPromotion && standPat + captureGain(move) + 200 <= alpha) continue;
            if (!exchangeAtLeast(*board, move, 0)) continue;
        }
        board->makeMove(move);
        if (outOfBudget()) {
            board->unmakeMove();
            return 0;
        }
        const int score = -quiescence(-beta, -alpha, ply + 1);
        board->unmakeMove();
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
    const int bound = best >= beta                                  ? LOWER_BOUND
                      : best > originalAlpha && !bestMove.isEmpty() ? EXACT_BOUND
                                                                    : UPPER_BOUND;
    table->store(lowHalf(key), highHalf(key), 0, toTable(best, ply), bestMove, bound);
    return best;
}

}  // namespace tarn
