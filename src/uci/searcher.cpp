#include "uci/searcher.h"

#include <algorithm>
#include <span>
#include <string>

#include "board/board.h"
#include "board/legal_line.h"
#include "engine/engine.h"
#include "engine/think.h"
#include "search/search.h"
#include "uci/info_line.h"
#include "uci/line_writer.h"
#include "uci/uci_move.h"

namespace tarn {

void Searcher::start(const SearchPlan& plan, std::int64_t start) {
    stop();
    stopRequested_ = false;
    infinite_ = plan.infinite;
    thread_ = std::thread([this, plan, start] { run(plan, start); });
}

void Searcher::stop() {
    if (!running()) return;
    stopRequested_ = true;
    stopRequested_.notify_all();
    thread_.join();
}

void Searcher::finish() {
    if (infinite_) stop();
    if (running()) thread_.join();
}

void Searcher::run(const SearchPlan& plan, std::int64_t start) {
    Search& search = *engine_.search;
    // Polled with the clock, so the count may pass the limit by a few thousand nodes.
    search.stopRequested = [this, &search, &plan] {
        return stopRequested_.load(std::memory_order_relaxed) ||
               search.thinkNodes + search.nodes >= plan.nodeLimit;
    };
    search.searched = [this, &plan, start](int alpha, int beta) {
        report(start, alpha, beta);
        return deepen(plan, start, alpha, beta);
    };
    const std::int64_t left = plan.hardLimit - (search.clock() - start);
    const Move best = think(engine_, static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX)),
                            plan.depthLimit);
    search.stopRequested = nullptr;
    search.searched = nullptr;
    // An infinite search keeps its answer until the GUI asks for it.
    if (plan.infinite) stopRequested_.wait(false);
    out_.send("bestmove " + uciMoveText(legalOrFirstMove(*engine_.board, best)));
}

void Searcher::report(std::int64_t start, int alpha, int beta) const {
    const Search& search = *engine_.search;
    SearchReport report;
    report.finished = !search.aborted;
    report.depth = search.iterationDepth;
    report.selectiveDepth = search.maxPly;
    report.score = search.pv[0].score;
    report.lowerBound = beta < MATE_SCORE && report.score >= beta;
    report.upperBound = alpha > -MATE_SCORE && report.score <= alpha;
    report.nodes = search.thinkNodes;
    report.milliseconds = search.clock() - start;
    report.hashfull = hashfull(*search.hashTable);
    // A hash hit may have appended moves of another position.
    const int shown = legalPrefix(
        *engine_.board, std::span<const Move>(search.pv, static_cast<std::size_t>(search.pvSize)));
    report.line.assign(search.pv, search.pv + shown);
    out_.send(infoLine(report));
}

// No new iteration after the soft limit, unless the last search failed its
// window and must be searched again.
bool Searcher::deepen(const SearchPlan& plan, std::int64_t start, int alpha, int beta) const {
    if (stopRequested_.load(std::memory_order_relaxed)) return false;
    const Search& search = *engine_.search;
    const int score = search.pv[0].score;
    const bool inside = score > alpha && score < beta;
    return !inside || search.clock() - start < plan.softLimit;
}

}  // namespace tarn
