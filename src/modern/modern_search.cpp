/*
 * Runs one think from start to finish and owns what outlasts it: the transposition table, the main
 * thread's state and the optional helper threads. A think first asks the endgame tables for a
 * finished answer. Failing that, it waits for the helpers to park, opens a new search on the
 * shared table, prepares the main state, starts the helpers and deepens on the calling thread.
 * Settings go to the main state and to the helpers alike, so both search by the same rules.
 * Whatever replaces or clears the table waits for parked helpers first.
 */
#include "modern/modern_search.h"

#include <algorithm>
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

// Defaulted here because the header only declares State, HelperThreads and TranspositionTable, and
// unique_ptr needs the complete types to delete them.
ModernSearch::~ModernSearch() = default;

void ModernSearch::clearHistory() {
    state_->clearHistory();
    if (helpers_) helpers_->clearHistory();
}

void ModernSearch::setHelpers(int count) {
    count = std::max(count, 0);
    // An unchanged count keeps the running threads and the histories they have gathered.
    if (count == helpers()) return;
    // The old threads go before new ones are built; if building throws, helpers() reports 0 and
    // the search still works alone.
    helpers_.reset();
    if (count > 0)
        helpers_ =
            std::make_unique<HelperThreads>(count, state_->evaluation.parameters, state_->network);
    if (helpers_) helpers_->useConstants(state_->constants);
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
    // The old table is freed only after the new one is built, so for a moment both take up memory.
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

void ModernSearch::setConstants(const SearchConstants& constants) {
    // The state's copy is also the one setHelpers passes to helpers built later.
    state_->useConstants(constants);
    if (helpers_) helpers_->useConstants(constants);
}

const SearchConstants& ModernSearch::constants() const {
    return state_->constants;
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

// A nearer mate scores further from zero: a win in 5 plies gives MATE_SCORE - 5, a loss in 8 gives
// -MATE_SCORE + 8, and anything else is 0.
int scoreOf(tablebases::TablebaseValue value) {
    return value.wdl == tablebases::Wdl::WIN    ? MATE_SCORE - value.pliesToMate
           : value.wdl == tablebases::Wdl::LOSS ? -MATE_SCORE + value.pliesToMate
                                                : 0;
}

// The line both sides' best moves make from the board on.
std::vector<Move> tablebaseLine(Board board, std::vector<Move> line) {
    // The moves passed in count toward the limit, so a line that starts with one root move gains
    // at most 59 more. The board is a copy, so playing them leaves the caller's position alone.
    while (static_cast<int>(line.size()) < TABLEBASE_LINE_PLIES) {
        const std::optional<Move> best = tablebases::bestMove(board);
        if (!best) break;
        line.push_back(*best);
        board.makeMove(*best);
    }
    return line;
}

bool isSearched(const Move& move, const std::vector<Move>& searchMoves) {
    if (searchMoves.empty()) return true;
    return std::any_of(searchMoves.begin(), searchMoves.end(),
                       [&move](const Move& allowed) { return namesSameMove(move, allowed); });
}

// Where the endgame tables hold the root, their best moves by distance to mate (as
// many lines as asked for, among the moves to search) and the line both sides' best
// moves make after each, as one finished iteration.
std::optional<ModernResult> tablebaseRoot(const Board& root, const ThinkLimits& limits,
                                          std::vector<IterationReport>& reports) {
    if (!tablebases::probeDtm(root)) return std::nullopt;
    std::vector<tablebases::RatedMove> rated = tablebases::rateMoves(root);
    std::erase_if(rated, [&limits](const tablebases::RatedMove& candidate) {
        return !isSearched(candidate.move, limits.searchMoves);
    });
    // Moves to search that are none of the position's: all of them are.
    if (rated.empty()) rated = tablebases::rateMoves(root);
    // Still empty means there is no move to rate, and the ordinary search takes over.
    if (rated.empty()) return std::nullopt;
    // Stable, so moves of equal preference keep the order rateMoves gave them.
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) {
        return tablebases::preference(a.value) > tablebases::preference(b.value);
    });
    // Asking for 0 lines still gives one; asking for 5 with 3 rated moves gives 3.
    const auto lineCount = static_cast<std::size_t>(std::max(limits.lines, 1));
    rated.resize(std::min(rated.size(), lineCount));
    ModernResult result;
    for (std::size_t index = 0; index < rated.size(); ++index) {
        Board board = root;
        board.makeMove(rated[index].move);
        IterationReport report;
        report.depth = 1;
        report.lineNumber = static_cast<int>(index) + 1;
        report.score = scoreOf(rated[index].value);
        report.line = tablebaseLine(board, {rated[index].move});
        result.lines.push_back({rated[index].move, report.score});
        if (index == 0) {
            result.best = report.line[0];
            // The line may end with the root move itself, which leaves no reply to expect.
            result.ponder = report.line.size() > 1 ? report.line[1] : Move{};
            result.score = report.score;
        }
        reports.push_back(std::move(report));
    }
    result.depth = 1;
    return result;
}

}  // namespace

// Lazy parallelism: the helpers search copies of the board, some depths left out,
// and stop when the main search ends; what they find reaches it through the table.
ModernResult ModernSearch::think(Board& board, const ThinkLimits& limits,
                                 SearchObserver* observer) {
    const std::int64_t start = limits.start ? *limits.start : clock();
    // The probe count runs on across thinks, so this think's hits are the difference from here.
    const std::uint64_t hitsBefore = tablebases::probeCount();
    if (tablebases::largestPieces() > 0) {
        std::vector<IterationReport> reports;
        if (const auto answer = tablebaseRoot(board, limits, reports)) {
            for (IterationReport& report : reports) {
                report.tablebaseHits = tablebases::probeCount() - hitsBefore;
                report.milliseconds = clock() - start;
                if (observer != nullptr) observer->iterationDone(report);
            }
            return *answer;
        }
    }
    TranspositionTable& table = *table_;
    // Stopping does not wait, so helpers of the previous think may still be using the table when
    // the next one begins.
    if (helpers_) helpers_->waitParked();
    table.startSearch();
    State& main = *state_;
    // Copied at each think, so a clock replaced between thinks takes effect here.
    main.clock = clock;
    main.begin(board, table, limits, start);

    if (helpers_) helpers_->start(board, table, limits, start, clock);
    // With 1000 nodes of its own and 3000 from the helpers, the main search reports 4000.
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
    // The callback holds references to this call's locals, while the state lives on, so it must
    // not outlast the call.
    main.rootMoveStarted = nullptr;
    // The answer goes out at once; the helpers park by themselves.
    if (helpers_) helpers_->stop();
    result.nodes = allNodes(result.nodes);
    // The board belongs to the caller and the table can be replaced by resizeTable, so the state
    // keeps neither pointer between thinks.
    main.board = nullptr;
    main.table = nullptr;
    return result;
}

}  // namespace tarn
