#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>

#include "board/legal_line.h"
#include "classic/search.h"
#include "engine/think.h"
#include "modern/modern_search.h"

// Engine::chooseMove: the classic search under the engine's limits, or the modern one.
namespace tarn {

namespace {

// The limits of a think beyond the hard time and the depth, as the classic search
// polls them: a stop, a node count, and a soft time after which no new iteration
// starts unless the last search failed its window and must be searched again.
// Every search of the root that made a move is told to the observer, and a think
// that told none tells its last one at the end.
class ClassicLimits final : public DeepeningControl {
  public:
    ClassicLimits(const Search& search, const Board& board, const ThinkLimits& limits,
                  std::int64_t start, SearchObserver* observer)
        : search_(search), board_(board), limits_(limits), start_(start), observer_(observer) {}

    // Polled with the clock, so the count may pass the limit by a few thousand nodes.
    bool stopRequested() override {
        return stopRaised() || (limits_.nodes != NO_NODE_LIMIT &&
                                search_.thinkNodes + search_.nodes >= limits_.nodes);
    }

    bool searched(int alpha, int beta) override {
        // A search of the root answered by the hash table alone made no move.
        if (search_.nodes != 0 || search_.aborted) tell(alpha, beta);
        if (stopRaised()) return false;
        const int score = search_.pv[0].score;
        const bool inside = score > alpha && score < beta;
        // "go mate N": a mate in N moves or fewer ends the think.
        if (inside && limits_.mateMoves > 0 && score > MATE_BOUND &&
            mateDistance(score) <= limits_.mateMoves)
            return false;
        if (limits_.softMs == NO_TIME_LIMIT) return true;
        return !inside || search_.clock() - start_ < limits_.softMs;
    }

    void finish() {
        if (!told_) tell(-MATE_SCORE, MATE_SCORE);
    }

  private:
    bool stopRaised() const {
        return limits_.stop != nullptr && limits_.stop->load(std::memory_order_relaxed);
    }

    void tell(int alpha, int beta) {
        if (observer_ == nullptr) return;
        IterationReport report;
        report.finished = !search_.aborted;
        report.depth = search_.iterationDepth;
        report.selectiveDepth = search_.maxPly;
        report.score = search_.pv[0].score;
        report.lowerBound = beta < MATE_SCORE && report.score >= beta;
        report.upperBound = alpha > -MATE_SCORE && report.score <= alpha;
        report.nodes = search_.thinkNodes;
        report.milliseconds = search_.clock() - start_;
        // A hash hit may have appended moves of another position.
        const int shown = legalPrefix(
            board_, std::span<const Move>(search_.pv, static_cast<std::size_t>(search_.pvSize)));
        report.line.assign(search_.pv, search_.pv + shown);
        observer_->iterationDone(report);
        told_ = true;
    }

    const Search& search_;
    const Board& board_;
    const ThinkLimits& limits_;
    const std::int64_t start_;
    SearchObserver* observer_;
    bool told_ = false;
};

}  // namespace

ChosenMove Engine::classicMove(const ThinkLimits& limits, SearchObserver* observer) {
    const std::int64_t start = limits.start ? *limits.start : search->clock();
    ClassicLimits classicLimits(*search, *board, limits, start, observer);
    search->control = &classicLimits;
    search->rootMoves = limits.searchMoves;
    const std::int64_t left =
        limits.start ? limits.hardMs - (search->clock() - start) : limits.hardMs;
    const Move move =
        think(*this, static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)), limits.depth);
    search->control = nullptr;
    search->rootMoves.clear();
    if (observer != nullptr) classicLimits.finish();
    return ChosenMove{move, Move{}, move.score, depth, search->thinkNodes, {}};
}

ChosenMove Engine::modernMove(const ThinkLimits& limits, SearchObserver* observer) {
    const ModernResult result = modern().think(*board, limits, observer);
    return ChosenMove{result.best,  result.ponder, result.score,
                      result.depth, result.nodes,  result.lines};
}

ChosenMove Engine::chooseMove(SearchKind kind, const ThinkLimits& limits,
                              SearchObserver* observer) {
    return kind == SearchKind::CLASSIC ? classicMove(limits, observer)
                                       : modernMove(limits, observer);
}

}  // namespace tarn
