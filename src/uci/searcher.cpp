#include "uci/searcher.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>

#include "board/board.h"
#include "board/legal_line.h"
#include "engine/engine.h"
#include "engine/player.h"
#include "search/scores.h"
#include "tablebases/tablebases.h"
#include "uci/info_line.h"
#include "uci/line_writer.h"
#include "uci/strength.h"
#include "uci/uci_move.h"

namespace tarn {

namespace {

// Prints each iteration of either search as an info line. The classic search's
// mate distances are those its line bears out; the modern search's, those of its score.
class InfoPrinter : public SearchObserver {
  public:
    InfoPrinter(LineWriter& out, Board& board, std::function<int()> hashfull, bool numbered,
                bool classic)
        : out_(out),
          board_(board),
          hashfull_(std::move(hashfull)),
          numbered_(numbered),
          classic_(classic) {}

    void iterationDone(const IterationReport& iteration) override {
        // Lines the GUI did not ask for (a limited strength chooses among them) stay unsaid.
        if (!numbered_ && iteration.lineNumber > 1) return;
        SearchReport report;
        report.finished = iteration.finished;
        report.depth = iteration.depth;
        if (numbered_) report.lineNumber = iteration.lineNumber;
        report.selectiveDepth = iteration.selectiveDepth;
        report.score = iteration.score;
        if (classic_) {
            report.mate = provenMateDistance(board_, iteration.score, iteration.line);
        } else if (std::abs(iteration.score) > MATE_BOUND) {
            report.mate = mateDistance(iteration.score);
        }
        report.lowerBound = iteration.lowerBound;
        report.upperBound = iteration.upperBound;
        report.nodes = iteration.nodes;
        report.milliseconds = iteration.milliseconds;
        report.hashfull = hashfull_();
        if (!classic_ && tablebases::largestPieces() > 0)
            report.tablebaseHits = iteration.tablebaseHits;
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
    Board& board_;
    // Permille of the table the search writes.
    std::function<int()> hashfull_;
    bool numbered_;
    bool classic_;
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
    engine_.setThreads(request.threads);
    // Limits count from the "go", which came a little before this thread started.
    ThinkLimits limits{plan.limitsAfter(engine_.now() - start)};
    limits.stop = &stopRequested_;
    limits.pondering = &pondering_;
    limits.lines = request.lines;
    limits.mateMoves = plan.mateMoves;
    limits.searchMoves = request.searchMoves;
    limits.endAtSettledMate = true;
    StrengthLimit strength;
    if (request.elo) {
        strength = strengthFor(*request.elo);
        limits.nodes = std::min(limits.nodes, strength.nodes);
        limits.lines = std::max(limits.lines, strength.lines);
    }
    const auto tableFull = [this] { return engine_.modernHashfull(); };
    InfoPrinter printer(out_, *engine_.board, tableFull, request.lines > 1, false);
    const ChosenMove result = engine_.chooseMove(SearchKind::MODERN, limits, &printer);
    if (printer.lastNodes() < result.nodes) {
        // The iteration that the limit cut off: its counts, without a line.
        SearchReport report;
        report.finished = false;
        report.nodes = result.nodes;
        report.milliseconds = engine_.now() - start;
        report.hashfull = tableFull();
        out_.send(infoLine(report));
    }
    if (result.move.isEmpty()) {
        // Mated: a distance of 0 moves; stalemated: a draw. No counts and no line, as
        // GUIs expect of a position without a move.
        out_.send(result.score < 0 ? "info depth 0 score mate 0" : "info depth 0 score cp 0");
    }
    if (strength.margin > 0) {
        const Move chosen = pickMove(result.lines, strength.margin, random_);
        if (!namesSameMove(chosen, result.move)) {
            answer(chosen, Move{});
            return;
        }
    }
    answer(result.move, result.ponder);
}

// A classic think as the UCI mode runs it: "stop" or the node limit ends it, and
// every search of the root is reported before the soft limit decides on another.
void Searcher::runClassic(const SearchRequest& request) {
    const SearchPlan& plan = request.plan;
    ThinkLimits limits{plan.limitsAfter(0)};
    limits.start = request.start;
    limits.stop = &stopRequested_;
    limits.searchMoves = request.searchMoves;
    // The described search has one line and one strength.
    if (request.lines > 1 || request.elo) {
        const std::string options = request.lines > 1 && request.elo
                                        ? "MultiPV and UCI_LimitStrength apply"
                                    : request.lines > 1 ? "MultiPV applies"
                                                        : "UCI_LimitStrength applies";
        out_.send("info string " + options + " to the modern search only: Classic Search is on");
    }
    limits.mateMoves = plan.mateMoves;
    const HashTable& table = engine_.hashTable();
    InfoPrinter printer(
        out_, *engine_.board, [&table] { return hashfull(table); }, false, true);
    const ChosenMove result = engine_.chooseMove(SearchKind::CLASSIC, limits, &printer);
    answer(result.move, Move{});
}

}  // namespace tarn
