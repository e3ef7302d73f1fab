#include "modern/modern_search.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "modern/search_state.h"
#include "search/scores.h"
#include "tablebases/tablebases.h"

namespace tarn {

ModernSearch::ModernSearch(const EvaluationParameters& weights)
    : state_(std::make_unique<State>(weights)) {}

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
    for (auto& helper : helpers_) {
        if (helper) continue;
        helper = std::make_unique<State>(state_->evaluation.parameters);
        helper->useNetwork(state_->network);
    }
}

void ModernSearch::setNetwork(std::shared_ptr<const nnue::Network> network) {
    state_->useNetwork(network);
    for (const auto& helper : helpers_) helper->useNetwork(network);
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

int scoreOf(tablebases::TablebaseValue value) {
    return value.wdl == tablebases::Wdl::WIN    ? MATE_SCORE - value.pliesToMate
           : value.wdl == tablebases::Wdl::LOSS ? -MATE_SCORE + value.pliesToMate
                                                : 0;
}

// The line both sides' best moves make from the board on.
std::vector<Move> tablebaseLine(Board board, std::vector<Move> line) {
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
    if (rated.empty()) return std::nullopt;
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) {
        return tablebases::preference(a.value) > tablebases::preference(b.value);
    });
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
            result.ponder = report.line.size() > 1 ? report.line[1] : Move{};
            result.score = report.score;
        }
        reports.push_back(std::move(report));
    }
    result.depth = 1;
    return result;
}

}  // namespace

// Lazy parallelism: the helpers search copies of the board to the same limits and
// stop when the main search ends; what they find reaches it through the hash table.
ModernResult ModernSearch::think(Board& board, HashTable& table, const ThinkLimits& limits,
                                 SearchObserver* observer) {
    const std::int64_t start = limits.start ? *limits.start : clock();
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
    State& main = *state_;
    main.clock = clock;
    main.begin(board, table, limits, start);

    std::atomic<bool> helpersStop{false};
    std::vector<Board> boards(helpers_.size(), board);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers_.size(); ++i) {
        State& helper = *helpers_[i];
        ThinkLimits helperLimits;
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
