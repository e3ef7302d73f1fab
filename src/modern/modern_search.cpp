#include "modern/modern_search.h"

#include <optional>
#include <thread>

#include "modern/search_state.h"
#include "modern/transposition_table.h"
#include "search/scores.h"
#include "tablebases/tablebases.h"

namespace tarn {

int mateDistance(int score) {
    if (score > MATE_BOUND) return (MATE_SCORE - score + 1) / 2;
    if (score < -MATE_BOUND) return -(MATE_SCORE + score) / 2;
    return 0;
}

ModernSearch::ModernSearch(const EvaluationParameters& weights, std::size_t tableBytes)
    : table_(std::make_unique<TranspositionTable>(tableBytes)),
      state_(std::make_unique<State>(weights)) {}

ModernSearch::~ModernSearch() = default;

void ModernSearch::clearHistory() {
    state_->history.clear();
    state_->counterMoves.fill(Move{});
    for (const auto& helper : helpers_) {
        helper->history.clear();
        helper->counterMoves.fill(Move{});
    }
}

void ModernSearch::setHelpers(int count) {
    helpers_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (auto& helper : helpers_)
        if (!helper) helper = std::make_unique<State>(state_->evaluation.parameters);
}

void ModernSearch::resizeTable(std::size_t bytes) {
    table_ = std::make_unique<TranspositionTable>(bytes);
}

void ModernSearch::clearTable() {
    table_->clear();
}

std::size_t ModernSearch::tableBytes() const {
    return table_->bucketCount() * TranspositionTable::BUCKET_BYTES;
}

int ModernSearch::hashfull() const {
    return table_->hashfull();
}

const EvaluationParameters& ModernSearch::weights() const {
    return state_->evaluation.parameters;
}

namespace {

// The longest line the tables' best moves are followed for.
constexpr int TABLEBASE_LINE_PLIES = 60;

// Where the endgame tables hold the root, their best move by distance to mate and
// the line both sides' best moves make, as one finished iteration.
std::optional<ModernResult> tablebaseRoot(const Board& root, IterationReport& report) {
    const std::optional<tablebases::TablebaseValue> value = tablebases::probeDtm(root);
    if (!value) return std::nullopt;
    Board board = root;
    std::vector<Move> line;
    while (static_cast<int>(line.size()) < TABLEBASE_LINE_PLIES) {
        const std::optional<Move> best = tablebases::bestMove(board);
        if (!best) break;
        line.push_back(*best);
        board.makeMove(*best);
    }
    if (line.empty()) return std::nullopt;
    ModernResult result;
    result.best = line[0];
    result.ponder = line.size() > 1 ? line[1] : Move{};
    result.score = value->wdl == tablebases::Wdl::WIN    ? MATE_SCORE - value->pliesToMate
                   : value->wdl == tablebases::Wdl::LOSS ? -MATE_SCORE + value->pliesToMate
                                                         : 0;
    result.depth = 1;
    result.lines.push_back({result.best, result.score});
    report.depth = 1;
    report.score = result.score;
    report.line = line;
    return result;
}

}  // namespace

// Lazy parallelism: the helpers search copies of the board to the same limits and
// stop when the main search ends; what they find reaches it through the hash table.
ModernResult ModernSearch::think(Board& board, const ModernLimits& limits,
                                 SearchObserver* observer) {
    const std::int64_t start = clock();
    const std::uint64_t hitsBefore = tablebases::probeCount();
    if (limits.lines <= 1 && limits.searchMoves.empty() && tablebases::largestPieces() > 0) {
        IterationReport report;
        if (const auto answer = tablebaseRoot(board, report)) {
            report.tablebaseHits = tablebases::probeCount() - hitsBefore;
            report.milliseconds = clock() - start;
            if (observer != nullptr) observer->iterationDone(report);
            return *answer;
        }
    }
    TranspositionTable& table = *table_;
    table.startSearch();
    State& main = *state_;
    main.clock = clock;
    main.begin(board, table, limits, start);

    std::atomic<bool> helpersStop{false};
    std::vector<Board> boards(helpers_.size(), board);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers_.size(); ++i) {
        State& helper = *helpers_[i];
        ModernLimits helperLimits;
        helperLimits.depth = limits.depth;
        helperLimits.searchMoves = limits.searchMoves;
        helperLimits.stop = &helpersStop;
        helper.clock = clock;
        helper.begin(boards[i], table, helperLimits, start);
        threads.emplace_back([&helper] { helper.deepen([](IterationReport&) {}); });
    }

    const auto allNodes = [&](std::int64_t own) {
        for (const auto& helper : helpers_)
            own += helper->publishedNodes.load(std::memory_order_relaxed);
        return own;
    };
    const State::Reporter report = [&](IterationReport& line) {
        line.nodes = allNodes(line.nodes);
        line.milliseconds = clock() - start;
        line.tablebaseHits = tablebases::probeCount() - hitsBefore;
        if (observer != nullptr) observer->iterationDone(line);
    };
    main.rootMoveStarted = [&](int depth, const Move& move, int number) {
        if (observer != nullptr && clock() - start >= ROOT_MOVES_TOLD_AFTER_MS)
            observer->rootMoveStarted(depth, move, number);
    };
    ModernResult result = main.deepen(report);
    main.rootMoveStarted = nullptr;
    helpersStop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : threads) thread.join();
    result.nodes = allNodes(result.nodes);
    main.board = nullptr;
    main.table = nullptr;
    return result;
}

}  // namespace tarn
