#include "games/match_player.h"

#include <filesystem>

#include "nnue/network_file.h"
#include "weights/weights_file.h"

namespace tarn {

std::optional<std::string> loadMatchPlayer(std::string_view text, NamedPlayer& named) {
    std::string_view weights = text;
    std::optional<SearchKind> search;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        search = searchKindNamed(text.substr(0, colon));
        // Anything else before a colon is part of a file's path.
        if (search) weights = text.substr(colon + 1);
    }
    NamedPlayer read;
    read.player.search = search.value_or(SearchKind::CLASSIC);
    constexpr std::string_view NET = "net=";
    if (search == SearchKind::MODERN && weights.starts_with(NET)) {
        read.player.network = std::string(weights.substr(NET.size()));
        // Read once here, so that a refused file stops the run before its first game.
        nnue::Network network;
        if (auto error = nnue::loadNetwork(read.player.network, network)) return error;
        read.name = "modern net " + std::filesystem::path(read.player.network).stem().string();
        named = std::move(read);
        return std::nullopt;
    }
    if (auto error = loadWeights(weights, read.player.weights)) return error;
    read.name = weights == "default" ? "default" : std::filesystem::path(weights).stem().string();
    if (search) read.name = std::string(nameOf(*search)) + " " + read.name;
    named = std::move(read);
    return std::nullopt;
}

}  // namespace tarn
