/*
 * Converts search kinds to names and back; matching is exact, so "Classic" yields no kind at all.
 */
#include "engine/player.h"

namespace tarn {

std::optional<SearchKind> searchKindNamed(std::string_view name) {
    if (name == "classic") return SearchKind::CLASSIC;
    if (name == "modern") return SearchKind::MODERN;
    return std::nullopt;
}

std::string_view nameOf(SearchKind kind) {
    return kind == SearchKind::CLASSIC ? "classic" : "modern";
}

}  // namespace tarn
