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
    if (!engine.modern || !(engine.modern->weights() == weights))
        engine.modern = std::make_unique<ModernSearch>(weights);
    return *engine.modern;
}

namespace {

ChosenMove classicMove(Engine& engine, const MoveLimits& limits) {
    Search& search = *engine.search;
    if (limits.nodes != NO_NODE_LIMIT)
        search.stopRequested = [&search, &limits] {
            return search.thinkNodes + search.nodes >= limits.nodes;
        };
    // As in the UCI mode: no new iteration after the soft limit, unless the last search
    // failed its window and must be searched again.
    const std::int64_t start = search.clock();
    if (limits.softMs != NO_TIME_BUDGET)
        search.searched = [&search, &limits, start](int alpha, int beta) {
            const int score = search.pv[0].score;
            return !(score > alpha && score < beta) || search.clock() - start < limits.softMs;
        };
    const int time = static_cast<int>(std::clamp<std::int64_t>(limits.hardMs, 0, INT_MAX));
    const Move move = think(engine, time, limits.depth);
    search.stopRequested = nullptr;
    search.searched = nullptr;
    return ChosenMove{move, engine.depth, search.thinkNodes};
}

ChosenMove modernMove(Engine& engine, const MoveLimits& limits) {
    ModernSearch& modern = modernSearchOf(engine);
    const ModernLimits modernLimits{limits};
    const ModernResult result =
        modern.think(*engine.board, *engine.search->hashTable, modernLimits);
    Move move = result.best;
    move.score = static_cast<std::int16_t>(result.score);
    return ChosenMove{move, result.depth, result.nodes};
}

}  // namespace

ChosenMove chooseMove(Engine& engine, SearchKind kind, const MoveLimits& limits) {
    return kind == SearchKind::CLASSIC ? classicMove(engine, limits) : modernMove(engine, limits);
}

}  // namespace tarn
