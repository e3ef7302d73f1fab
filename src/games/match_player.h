#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/player.h"
#include "eval/evaluation_parameters.h"
#include "games/uci_engine_command.h"
#include "search/search_constants.h"

namespace tarn {

// One side of a tool's game: the search it plays with and its weights, or an
// outside UCI engine.
struct MatchPlayer {
    EvaluationParameters weights;
    SearchKind search = SearchKind::CLASSIC;
    std::optional<UciEngineCommand> outside = std::nullopt;
    // The network its modern search plays (a name loadNetwork reads); empty: the weights.
    std::string network = {};
    // The margins and reductions of its modern search.
    SearchConstants constants = {};

    friend bool operator==(const MatchPlayer&, const MatchPlayer&) = default;
};

// A side as the tools name it, "[classic:|modern:]WEIGHTS" (WEIGHTS as
// loadWeights reads it), with the name its games carry: the weights' name
// ("default", or the file's stem), after the search's when one was named
// ("modern tuned"); or "uci:PATH[:NAME=VALUE,...]", an outside engine named by
// uciEngineName; or "modern:net=FILE", the modern search with a network file
// ("modern net FILE-STEM"); or "modern:constants=FILE", the modern search with
// the built-in weights and the search constants of a file that
// readSearchConstants reads ("modern constants FILE-STEM"). The reason when it cannot be read.
struct NamedPlayer {
    std::string name;
    MatchPlayer player;
    // What the player is, defaults named: "classic search, built-in weights",
    // "modern search, weights weights/tuned.txt", "UCI engine /usr/games/stockfish".
    std::string description = {};
};
// The search constants of a file; the reason when it cannot be read or is refused.
std::optional<std::string> loadSearchConstants(const std::string& path, SearchConstants& constants);
std::optional<std::string> loadMatchPlayer(std::string_view text, NamedPlayer& named);

}  // namespace tarn
