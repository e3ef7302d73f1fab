#include "modern/modern_search.h"

#include <algorithm>

#include "modern/search_state.h"
#include "search/scores.h"

namespace tarn {

namespace {

// The first aspiration window's half-width, from this depth on.
constexpr int ASPIRATION_DELTA = 20;
constexpr int ASPIRATION_FROM_DEPTH = 4;
// Beyond this half-width the window opens fully, so a score that jumps far never
// sends the root back and forth between narrow windows.
constexpr int ASPIRATION_LIMIT = 600;

// How much of the soft limit the next iteration may start within: less while the
// best move stays, more when it has just changed or the score fell.
double timeScale(int stableIterations, int scoreDrop) {
    static constexpr double BY_STABILITY[] = {1.6, 1.1, 0.9, 0.75, 0.6};
    double scale = BY_STABILITY[std::min(stableIterations, 4)];
    if (scoreDrop > 20) scale *= 1.25;
    if (scoreDrop > 60) scale *= 1.25;
    return scale;
}

}  // namespace

int mateDistance(int score) {
    if (score > MATE_BOUND) return (MATE_SCORE - score + 1) / 2;
    if (score < -MATE_BOUND) return -(MATE_SCORE + score) / 2;
    return 0;
}

ModernSearch::ModernSearch(const EvaluationParameters& weights)
    : state_(std::make_unique<State>(weights)) {}

ModernSearch::~ModernSearch() = default;

void ModernSearch::clearHistory() {
    state_->history.clear();
    state_->counterMoves.fill(Move{});
}

const EvaluationParameters& ModernSearch::weights() const {
    return state_->evaluation.parameters;
}

ModernResult ModernSearch::think(Board& board, HashTable& table, const ModernLimits& limits,
                                 SearchObserver* observer) {
    State& s = *state_;
    s.board = &board;
    s.table = &table;
    s.limits = limits;
    s.clock = clock;
    s.start = clock();
    s.nodes = 0;
    s.stopped = false;
    s.frames.fill(PlyFrame{});

    ModernResult result;
    const MoveList rootMoves = board.generateMoves();
    if (rootMoves.empty()) {
        const int side = board.sideToMove;
        result.score = board.isAttacked(board.kingSquare[side], side) ? -MATE_SCORE : 0;
        return result;
    }
    result.best = rootMoves[0];

    const auto report = [&](int depth, int score, bool lower, bool upper) {
        if (observer == nullptr) return;
        IterationReport line;
        line.depth = depth;
        line.selectiveDepth = s.selectiveDepth;
        line.score = score;
        line.lowerBound = lower;
        line.upperBound = upper;
        line.nodes = s.nodes;
        line.milliseconds = clock() - s.start;
        const int length = s.frames[0].lineLength;
        line.line.assign(s.lines[0].begin(), s.lines[0].begin() + length);
        observer->iterationDone(line);
    };

    int score = 0;
    int stableIterations = 0;
    const int depthLimit = std::clamp(limits.depth, 1, MODERN_MAX_DEPTH);
    for (int depth = 1; depth <= depthLimit; ++depth) {
        s.rootDepth = depth;
        s.selectiveDepth = 0;
        s.rootMoveFound = false;
        int delta = ASPIRATION_DELTA;
        int alpha = -INFINITE_SCORE;
        int beta = INFINITE_SCORE;
        if (depth >= ASPIRATION_FROM_DEPTH && std::abs(score) < MATE_BOUND) {
            alpha = std::max(score - delta, -INFINITE_SCORE);
            beta = std::min(score + delta, INFINITE_SCORE);
        }
        int found = 0;
        for (;;) {
            found = s.search(depth, alpha, beta, 0, false);
            if (s.stopped) break;
            if (found > alpha && found < beta) break;
            const bool failedLow = found <= alpha;
            report(depth, found, !failedLow, failedLow);
            delta *= 2;
            if (failedLow) {
                beta = (alpha + beta) / 2;
                alpha = std::max(found - delta, -INFINITE_SCORE);
            } else {
                beta = std::min(found + delta, INFINITE_SCORE);
            }
            if (delta > ASPIRATION_LIMIT) {
                alpha = -INFINITE_SCORE;
                beta = INFINITE_SCORE;
            }
        }
        if (s.stopped) {
            // The first move of an unfinished iteration stands once it was searched
            // and raised alpha: it has been searched at least as deep as the last answer.
            if (s.rootMoveFound && s.frames[0].lineLength > 0) {
                result.best = s.lines[0][0];
                result.ponder = s.frames[0].lineLength > 1 ? s.lines[0][1] : Move{};
            }
            break;
        }
        const Move previous = result.best;
        const int scoreDrop = score - found;
        score = found;
        result.best = s.lines[0][0];
        result.ponder = s.frames[0].lineLength > 1 ? s.lines[0][1] : Move{};
        result.score = score;
        result.depth = depth;
        result.selectiveDepth = s.selectiveDepth;
        report(depth, score, false, false);
        stableIterations = namesSameMove(previous, result.best) ? stableIterations + 1 : 0;
        const double scale = timeScale(stableIterations, depth > 1 ? scoreDrop : 0);
        const std::int64_t elapsed = clock() - s.start;
        if (limits.softMs != NO_TIME_BUDGET &&
            static_cast<double>(elapsed) >= static_cast<double>(limits.softMs) * scale)
            break;
        if (limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) break;
    }
    result.nodes = s.nodes;
    s.board = nullptr;
    s.table = nullptr;
    return result;
}

}  // namespace tarn
