#include "engine/player.h"

#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "engine/think.h"
#include "eval/evaluation.h"
#include "search/search.h"

namespace tarn {

std::optional<SearchKind> searchKindNamed(std::string_view name) {
    if (name == "classic") return SearchKind::CLASSIC;
    if (name == "modern") return SearchKind::MODERN;
    return std::nullopt;
}

std::string_view nameOf(SearchKind kind) {
    return kind == SearchKind::CLASSIC ? "classic" : "modern";
}

ModernSearch& modernSearchOf(Engine& engine) {
    const EvaluationParameters& weights = engine.search->evaluation->parameters;
    if (!engine.modern || !(engine.modern->weights() == weights)) {
        // New weights start a new search; its table keeps the size it was given.
        const std::size_t bytes = engine.modern ? engine.modern->tableBytes() : DEFAULT_TABLE_BYTES;
        engine.modern = std::make_unique<ModernSearch>(weights, bytes);
    }
    return *engine.modern;
}

namespace {

// The limits of play beyond the hard time and the depth: a node count, and a soft
// time after which, as in the UCI mode, no new iteration starts unless the last
// search failed its window and must be searched again.
class PlayLimits final : public DeepeningObserver {
  public:
    PlayLimits(const Search& search, const MoveLimits& limits, std::int64_t start)
        : search_(search), limits_(limits), start_(start) {}

    bool stopRequested() override {
        return limits_.nodes != NO_NODE_LIMIT &&
               search_.thinkNodes + search_.nodes >= limits_.nodes;
    }

    bool searched(int alpha, int beta) override {
        if (limits_.softMs == NO_TIME_BUDGET) return true;
        const int score = search_.pv[0].score;
        return !(score > alpha && score < beta) || search_.clock() - start_ < limits_.softMs;
    }

  private:
    const Search& search_;
    const MoveLimits& limits_;
    const std::int64_t start_;
};

ChosenMove classicMove(Engine& engine, const MoveLimits& limits) {
    Search& search = *engine.search;
    PlayLimits playLimits(search, limits, search.clock());
    search.observer = &playLimits;
    const int time = static_cast<int>(std::clamp<std::int64_t>(limits.hardMs, 0, INT_MAX));
    const Move move = think(engine, time, limits.depth);
    search.observer = nullptr;
    return ChosenMove{move, engine.depth, search.thinkNodes};
}

ChosenMove modernMove(Engine& engine, const MoveLimits& limits) {
    ModernSearch& modern = modernSearchOf(engine);
    const ModernLimits modernLimits{limits};
    const ModernResult result = modern.think(*engine.board, modernLimits);
    Move move = result.best;
    move.score = static_cast<std::int16_t>(result.score);
    return ChosenMove{move, result.depth, result.nodes};
}

}  // namespace

ChosenMove chooseMove(Engine& engine, SearchKind kind, const MoveLimits& limits) {
    return kind == SearchKind::CLASSIC ? classicMove(engine, limits) : modernMove(engine, limits);
}

}  // namespace tarn
