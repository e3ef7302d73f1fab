#include "uci/searcher.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "board/board.h"
#include "board/legal_line.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "engine/think.h"
#include "search/search.h"
#include "tablebases/tablebases.h"
#include "uci/info_line.h"
#include "uci/line_writer.h"
#include "uci/strength.h"
#include "uci/uci_move.h"

namespace tarn {

namespace {

// Prints each iteration of the modern search as an info line.
class InfoPrinter : public SearchObserver {
  public:
    InfoPrinter(LineWriter& out, const ModernSearch& search, bool numbered)
        : out_(out), search_(search), numbered_(numbered) {}

    void iterationDone(const IterationReport& iteration) override {
        // Lines the GUI did not ask for (a limited strength chooses among them) stay unsaid.
        if (!numbered_ && iteration.lineNumber > 1) return;
        SearchReport report;
        report.depth = iteration.depth;
        if (numbered_) report.lineNumber = iteration.lineNumber;
        report.selectiveDepth = iteration.selectiveDepth;
        report.score = iteration.score;
        if (std::abs(iteration.score) > MATE_BOUND) report.mate = mateDistance(iteration.score);
        report.lowerBound = iteration.lowerBound;
        report.upperBound = iteration.upperBound;
        report.nodes = iteration.nodes;
        report.milliseconds = iteration.milliseconds;
        report.hashfull = search_.hashfull();
        if (tablebases::largestPieces() > 0) report.tablebaseHits = iteration.tablebaseHits;
        report.line = iteration.line;
        out_.send(infoLine(report));
        lastNodes_ = iteration.nodes;
    }

    void rootMoveStarted(int depth, const Move& move, int number) override {
        out_.send("info depth " + std::to_string(depth) + " currmove " + uciMoveText(move) +
                  " currmovenumber " + std::to_string(number));
    }

    std::int64_t lastNodes() const { return lastNodes_; }

  private:
    LineWriter& out_;
    const ModernSearch& search_;
    bool numbered_;
    std::int64_t lastNodes_ = 0;
};

}  // namespace

void Searcher::start(const SearchRequest& request) {
    stop();
    stopRequested_ = false;
    pondering_ = request.ponder;
    infinite_ = request.plan.infinite;
    thread_ = std::thread([this, request] {
        if (request.classic) {
            runClassic(request);
        } else {
            runModern(request);
        }
    });
}

void Searcher::stop() {
    if (!running()) return;
    {
        const std::lock_guard lock(waitMutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Searcher::ponderHit() {
    {
        const std::lock_guard lock(waitMutex_);
        pondering_ = false;
    }
    wake_.notify_all();
}

void Searcher::finish() {
    if (infinite_ || pondering_) stop();
    if (running()) thread_.join();
}

// An infinite or pondering search keeps its answer until the GUI asks for it.
void Searcher::answer(const Move& best, const Move& ponder) {
    {
        std::unique_lock lock(waitMutex_);
        wake_.wait(lock, [this] { return stopRequested_ || (!infinite_ && !pondering_); });
    }
    Board& board = *engine_.board;
    const Move move = legalOrFirstMove(board, best);
    std::string text = "bestmove " + uciMoveText(move);
    if (!move.isEmpty() && !ponder.isEmpty()) {
        board.makeMove(move);
        if (isLegalMove(board, ponder)) text += " ponder " + uciMoveText(ponder);
        board.unmakeMove();
    }
    out_.send(text);
}

void Searcher::runModern(const SearchRequest& request) {
    const SearchPlan& plan = request.plan;
    const std::int64_t start = request.start;
    ModernSearch& search = modernSearchOf(engine_);
    search.clock = engine_.search->clock;
    search.setHelpers(request.threads - 1);
    // Limits count from the "go", which came a little before this thread started.
    ModernLimits limits{plan.limitsAfter(search.clock() - start)};
    limits.stop = &stopRequested_;
    limits.pondering = &pondering_;
    limits.lines = request.lines;
    limits.mateMoves = plan.mateMoves;
    limits.searchMoves = request.searchMoves;
    StrengthLimit strength;
    if (request.elo) {
        strength = strengthFor(*request.elo);
        limits.nodes = std::min(limits.nodes, strength.nodes);
        limits.lines = std::max(limits.lines, strength.lines);
    }
    InfoPrinter printer(out_, search, request.lines > 1);
    const ModernResult result = search.think(*engine_.board, limits, &printer);
    if (printer.lastNodes() < result.nodes) {
        // The iteration that the limit cut off: its counts, without a line.
        SearchReport report;
        report.finished = false;
        report.nodes = result.nodes;
        report.milliseconds = search.clock() - start;
        report.hashfull = search.hashfull();
        out_.send(infoLine(report));
    }
    if (result.best.isEmpty()) {
        SearchReport report;
        report.score = result.score;
        // Mated: a distance of 0 moves; stalemated: a draw.
        if (result.score < 0) report.mate = 0;
        report.hashfull = search.hashfull();
        out_.send(infoLine(report));
    }
    if (strength.margin > 0) {
        const Move chosen = pickMove(result.lines, strength.margin, random_);
        if (!namesSameMove(chosen, result.best)) {
            answer(chosen, Move{});
            return;
        }
    }
    answer(result.best, result.ponder);
}

// A classic think as the UCI mode runs it: "stop" or the node limit ends it, and
// every search of the root is reported before the soft limit decides on another.
class Searcher::ClassicWatch final : public DeepeningObserver {
  public:
    ClassicWatch(Searcher& searcher, const SearchPlan& plan, std::int64_t start)
        : searcher_(searcher), plan_(plan), start_(start) {}

    // Polled with the clock, so the count may pass the limit by a few thousand nodes.
    bool stopRequested() override {
        const Search& search = *searcher_.engine_.search;
        return searcher_.stopRequested_.load(std::memory_order_relaxed) ||
               search.thinkNodes + search.nodes >= plan_.nodeLimit;
    }

    bool searched(int alpha, int beta) override {
        reported_ = searcher_.reportClassic(start_, alpha, beta, false) || reported_;
        return searcher_.deepen(plan_, start_, alpha, beta);
    }

    // Did a search of the root print its line?
    bool reported() const { return reported_; }

  private:
    Searcher& searcher_;
    const SearchPlan& plan_;
    const std::int64_t start_;
    bool reported_ = false;
};

void Searcher::runClassic(const SearchRequest& request) {
    const SearchPlan& plan = request.plan;
    const std::int64_t start = request.start;
    Search& search = *engine_.search;
    ClassicWatch watch(*this, plan, start);
    search.observer = &watch;
    const std::int64_t left = plan.hardLimit - (search.clock() - start);
    const Move best = think(engine_, static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX)),
                            plan.depthLimit);
    search.observer = nullptr;
    // Answers from the hash table alone print nothing; the GUI still gets one line.
    if (!watch.reported()) reportClassic(start, -MATE_SCORE, MATE_SCORE, true);
    answer(best, Move{});
}

// A search of the root that made no move (a hash answer) is not printed, nor is a
// mate distance that its line does not bear out. True when a line went out.
bool Searcher::reportClassic(std::int64_t start, int alpha, int beta, bool always) {
    const Search& search = *engine_.search;
    if (search.nodes == 0 && !search.aborted && !always) return false;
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
    report.mate = provenMateDistance(*engine_.board, report.score, report.line);
    out_.send(infoLine(report));
    return true;
}

// No new iteration after the soft limit, unless the last search failed its
// window and must be searched again.
bool Searcher::deepen(const SearchPlan& plan, std::int64_t start, int alpha, int beta) const {
    if (stopRequested_.load(std::memory_order_relaxed)) return false;
    const Search& search = *engine_.search;
    const int score = search.pv[0].score;
    const bool inside = score > alpha && score < beta;
    if (inside && plan.mateMoves > 0 && score > MATE_BOUND && mateDistance(score) <= plan.mateMoves)
        return false;
    return !inside || search.clock() - start < plan.softLimit;
}

}  // namespace tarn
