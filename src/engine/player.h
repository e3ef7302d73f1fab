#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/move.h"
#include "search/observer.h"

namespace tarn {

// The two searches an engine can play with: the classic one that the console,
// the XBoard mode and the tuning tools play, and the modern one for strength.
enum class SearchKind { CLASSIC, MODERN };

std::optional<SearchKind> searchKindNamed(std::string_view name);
std::string_view nameOf(SearchKind kind);

struct ChosenMove {
    Move move;
    // The expected reply, or the empty move (the classic search names none).
    Move ponder;
    // The search's score of the move, from the mover's side.
    int score = 0;
    int depth = 0;
    std::int64_t nodes = 0;
    // The modern search's best lines of its last finished iteration, the best first.
    std::vector<RootLine> lines;
};

}  // namespace tarn
