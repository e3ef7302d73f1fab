// The root of the modern search: iterative deepening, a line at a time, each
// in an aspiration window around its score of the iteration before.
#include <algorithm>
#include <cstdlib>

#include "board/draw_rules.h"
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

// Lazy parallelism: each helper leaves out some depths, by a pattern of its own, so
// that the threads spread over the next few iterations instead of all searching one.
bool helperSkips(int helperIndex, int depth) {
    static constexpr int SKIP_SIZE[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    static constexpr int SKIP_PHASE[] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3,
                                         4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
    const int i = (helperIndex - 1) % 20;
    return (depth + SKIP_PHASE[i]) / SKIP_SIZE[i] % 2 != 0;
}

// One of the best lines of the last finished iteration.
struct FoundLine {
    int score = 0;
    std::vector<Move> moves;
};

// A mate the iteration proved with room to spare: the full-width part of the search
// reaches twice as far as the mate lies, where no shorter mate or longer defence
// remains for a further iteration to find.
bool isSettled(int score, int depth) {
    if (std::abs(score) <= MATE_BOUND) return false;
    return 2 * (MATE_SCORE - std::abs(score)) <= depth;
}

}  // namespace

void ModernSearch::State::begin(Board& onBoard, TranspositionTable& onTable,
                                const ThinkLimits& thinkLimits, std::int64_t startTime) {
    board = &onBoard;
    table = &onTable;
    limits = thinkLimits;
    start = startTime;
    nodes = 0;
    publishedNodes.store(0, std::memory_order_relaxed);
    stopped = false;
    rootExcluded.clear();
    frames.fill(PlyFrame{});
    frames[0].quietPlies = pliesSinceCaptureOrPawnMove(onBoard);
    if (accumulators) accumulators->reset(onBoard);
}

ModernResult ModernSearch::State::deepen(const Reporter& report) {
    ModernResult result;
    const MoveList rootMoves = board->generateMoves();
    int searchable = 0;
    for (const Move& move : rootMoves) searchable += rootMoveSkipped(move) ? 0 : 1;
    if (searchable == 0) {
        // Moves to search that are none of the position's: all of them are.
        limits.searchMoves.clear();
        searchable = rootMoves.size();
    }
    if (searchable == 0) {
        const int side = board->sideToMove;
        result.score = board->isAttacked(board->kingSquare[side], side) ? -MATE_SCORE : 0;
        return result;
    }
    for (const Move& move : rootMoves)
        if (!rootMoveSkipped(move)) {
            result.best = move;
            break;
        }
    const int lineCount = std::clamp(limits.lines, 1, searchable);
    std::vector<FoundLine> found(static_cast<std::size_t>(lineCount));

    const auto tell = [&](int depth, int lineNumber, int score, bool lower, bool upper,
                          const std::vector<Move>& moves) {
        IterationReport line;
        line.depth = depth;
        line.lineNumber = lineNumber;
        line.selectiveDepth = selectiveDepth;
        line.score = score;
        line.lowerBound = lower;
        line.upperBound = upper;
        line.nodes = nodes;
        line.line = moves;
        report(line);
    };
    // A failed window's line so far: the move that failed high with what lies below it,
    // or, where no move raised alpha, the line of the iteration before.
    const auto lineSoFar = [&](const FoundLine& before) {
        if (frames[0].lineLength > 0) {
            return std::vector<Move>(lines[0].begin(), lines[0].begin() + frames[0].lineLength);
        }
        return before.moves;
    };

    int stableIterations = 0;
    const int depthLimit = std::clamp(limits.depth, 1, MAX_DEPTH);
    for (int depth = 1; depth <= depthLimit && !stopped; ++depth) {
        if (helperIndex > 0) {
            if (groupStop->load(std::memory_order_relaxed)) break;
            if (helperSkips(helperIndex, depth)) continue;
        }
        rootDepth = depth;
        selectiveDepth = 0;
        rootExcluded.clear();
        std::vector<FoundLine> thisDepth;
        for (int index = 0; index < lineCount; ++index) {
            rootMoveFound = false;
            const int previous = found[static_cast<std::size_t>(index)].score;
            int delta = ASPIRATION_DELTA;
            int alpha = -INFINITE_SCORE;
            int beta = INFINITE_SCORE;
            if (depth >= ASPIRATION_FROM_DEPTH && std::abs(previous) < MATE_BOUND) {
                alpha = std::max(previous - delta, -INFINITE_SCORE);
                beta = std::min(previous + delta, INFINITE_SCORE);
            }
            int score = 0;
            for (;;) {
                score = search(depth, alpha, beta, 0, false);
                if (stopped || (score > alpha && score < beta)) break;
                const bool failedLow = score <= alpha;
                // A failed window proves no more than its edge; a mate score beyond it
                // comes from bounds of the table, and no line shows that mate. The next
                // window widens from what is proven.
                const int proven =
                    std::abs(score) > MATE_BOUND ? (failedLow ? alpha : beta) : score;
                tell(depth, index + 1, proven, !failedLow, failedLow,
                     lineSoFar(found[static_cast<std::size_t>(index)]));
                delta *= 2;
                if (failedLow) {
                    beta = (alpha + beta) / 2;
                    alpha = std::max(proven - delta, -INFINITE_SCORE);
                } else {
                    beta = std::min(proven + delta, INFINITE_SCORE);
                }
                if (delta > ASPIRATION_LIMIT) {
                    alpha = -INFINITE_SCORE;
                    beta = INFINITE_SCORE;
                }
            }
            if (stopped) {
                // The best line's first move of an unfinished iteration stands once it
                // was searched and raised alpha: it was searched deeper than the last answer.
                if (index == 0 && rootMoveFound && frames[0].lineLength > 0) {
                    result.best = lines[0][0];
                    result.ponder = frames[0].lineLength > 1 ? lines[0][1] : Move{};
                }
                break;
            }
            FoundLine line{score, {lines[0].begin(), lines[0].begin() + frames[0].lineLength}};
            rootExcluded.push_back(line.moves.front());
            thisDepth.push_back(std::move(line));
            if (lineCount == 1) tell(depth, 1, score, false, false, thisDepth.back().moves);
        }
        if (stopped) break;
        // A later line may score above an earlier one (the hash table, the pruning):
        // the lines are a ranking, the best first.
        if (lineCount > 1) {
            std::stable_sort(
                thisDepth.begin(), thisDepth.end(),
                [](const FoundLine& a, const FoundLine& b) { return a.score > b.score; });
            for (int index = 0; index < lineCount; ++index) {
                const FoundLine& line = thisDepth[static_cast<std::size_t>(index)];
                tell(depth, index + 1, line.score, false, false, line.moves);
            }
        }
        const Move previousBest = result.best;
        const int scoreDrop = depth > 1 ? found[0].score - thisDepth[0].score : 0;
        found = std::move(thisDepth);
        result.best = found[0].moves[0];
        result.ponder = found[0].moves.size() > 1 ? found[0].moves[1] : Move{};
        result.score = found[0].score;
        result.depth = depth;
        result.selectiveDepth = selectiveDepth;
        result.lines.clear();
        for (const FoundLine& line : found) result.lines.push_back({line.moves[0], line.score});
        stableIterations = namesSameMove(previousBest, result.best) ? stableIterations + 1 : 0;
        if (timeCounts() && (limits.softMs != NO_TIME_LIMIT || limits.hardMs != NO_TIME_LIMIT)) {
            const double scale = timeScale(stableIterations, scoreDrop);
            const auto elapsed = static_cast<double>(clock() - start);
            if (limits.softMs != NO_TIME_LIMIT &&
                elapsed >= static_cast<double>(limits.softMs) * scale)
                break;
            // Past the cut-off an iteration would be cut off at its start.
            if (limits.hardMs != NO_TIME_LIMIT && elapsed >= static_cast<double>(limits.hardMs))
                break;
        }
        if (stopRaised()) break;
        if (limits.mateMoves > 0 && result.score > MATE_BOUND &&
            mateDistance(result.score) <= limits.mateMoves)
            break;
        if (limits.endAtSettledMate &&
            std::all_of(found.begin(), found.end(),
                        [depth](const FoundLine& line) { return isSettled(line.score, depth); }))
            break;
    }
    result.nodes = nodes;
    publishedNodes.store(nodes, std::memory_order_relaxed);
    return result;
}

}  // namespace tarn
