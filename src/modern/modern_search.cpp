#include "modern/modern_search.h"

#include <optional>

#include "modern/helper_threads.h"
#include "modern/search_state.h"
#include "modern/transposition_table.h"
#include "search/scores.h"
#include "tablebases/tablebases.h"

namespace tarn {

ModernSearch::ModernSearch(const EvaluationParameters& weights, std::size_t tableBytes)
    : table_(std::make_unique<TranspositionTable>(tableBytes)),
      state_(std::make_unique<State>(weights)) {}

ModernSearch::~ModernSearch() = default;

void ModernSearch::clearHistory() {
    state_->clearHistory();
    if (helpers_) helpers_->clearHistory();
}

void ModernSearch::setHelpers(int count) {
    count = std::max(count, 0);
    if (count == helpers()) return;
    helpers_.reset();
    if (count > 0)
        helpers_ =
            std::make_unique<HelperThreads>(count, state_->evaluation.parameters, state_->network);
}

int ModernSearch::helpers() const {
    return helpers_ ? helpers_->size() : 0;
}

void ModernSearch::setNetwork(std::shared_ptr<const nnue::Network> network) {
    state_->useNetwork(network);
    if (helpers_) helpers_->useNetwork(network);
}

// The table changes only once no helper writes it.
void ModernSearch::resizeTable(std::size_t bytes) {
    if (helpers_) helpers_->waitParked();
    table_ = std::make_unique<TranspositionTable>(bytes);
}

void ModernSearch::clearTable() {
    if (helpers_) helpers_->waitParked();
    table_->clear();
}

std::size_t ModernSearch::tableBytes() const {
    return table_->bucketCount() * TranspositionTable::BUCKET_BYTES;
}

int ModernSearch::hashfull() const {
    return table_->hashfull();
}

const nnue::Network* ModernSearch::network() const {
    return state_->network.get();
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

// Lazy parallelism: the helpers search copies of the board, some depths left out,
// and stop when the main search ends; what they find reaches it through the table.
ModernResult ModernSearch::think(Board& board, const ThinkLimits& limits,
                                 SearchObserver* observer) {
    const std::int64_t start = limits.start ? *limits.start : clock();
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
    if (helpers_) helpers_->waitParked();
    table.startSearch();
    State& main = *state_;
    main.clock = clock;
    main.begin(board, table, limits, start);

    if (helpers_) helpers_->start(board, table, limits, start, clock);
    const auto allNodes = [&](std::int64_t own) {
        return helpers_ ? own + helpers_->nodes() : own;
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
    // The answer goes out at once; the helpers park by themselves.
    if (helpers_) helpers_->stop();
    result.nodes = allNodes(result.nodes);
    main.board = nullptr;
    main.table = nullptr;
    return result;
}

}  // namespace tarn
