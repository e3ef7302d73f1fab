#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "board/move.h"
#include "modern/modern_search.h"

namespace tarn {

class Engine;

// The two searches an engine can play with: the classic one that the console,
// the XBoard mode and the tuning tools play, and the modern one for strength.
enum class SearchKind { CLASSIC, MODERN };

std::optional<SearchKind> searchKindNamed(std::string_view name);
std::string_view nameOf(SearchKind kind);

struct ChosenMove {
    // Its score field holds the search's score of it, from the mover's side.
    Move move;
    int depth = 0;
    std::int64_t nodes = 0;
};

// The engine's move with the chosen search, not made. The classic search sets the
// engine's depth, maxPly and gameState as think does.
ChosenMove chooseMove(Engine& engine, SearchKind kind, const MoveLimits& limits);

// The engine's modern search, built on first use with the classic search's weights.
ModernSearch& modernSearchOf(Engine& engine);

}  // namespace tarn
