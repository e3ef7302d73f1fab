/*
 * Turns the text that names a side into a player, trying the forms in a fixed order: an outside
 * engine, the modern search with a network or a constants file, and last plain weights. Each form
 * fills a local NamedPlayer that is moved to the caller's only once its parts have been read, so a
 * refused text leaves the caller's player as it was.
 */
#include "games/match_player.h"

#include <filesystem>

#include "files/text_files.h"
#include "nnue/network_file.h"
#include "weights/weights_file.h"

namespace tarn {

std::optional<std::string> loadSearchConstants(const std::string& path,
                                               SearchConstants& constants) {
    // Forty short lines; anything far longer is not a constants file.
    constexpr std::size_t CONSTANTS_FILE_LIMIT = 1 << 16;
    std::string text;
    if (auto error = readWholeRegularFile(path, CONSTANTS_FILE_LIMIT, text)) return error;
    // The parser sees only the text, so its reason gets the path in front here; a reason from
    // reading the file goes back unchanged.
    if (auto error = readSearchConstants(text, constants)) return path + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> loadMatchPlayer(std::string_view text, NamedPlayer& named) {
    // Tested before the split at a colon below, which looks only for the name of a search.
    if (text.starts_with("uci:")) {
        NamedPlayer read;
        read.player.outside.emplace();
        if (auto error = readUciEngineCommand(text.substr(4), *read.player.outside)) return error;
        read.name = uciEngineName(*read.player.outside);
        read.description = "UCI engine " + read.player.outside->path;
        for (const auto& [option, value] : read.player.outside->options)
            read.description += ", " + option + " " + value;
        named = std::move(read);
        return std::nullopt;
    }
    std::string_view weights = text;
    std::optional<SearchKind> search;
    // Only the first colon splits: "modern:a:b.txt" gives the modern search and the weights
    // "a:b.txt".
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        search = searchKindNamed(text.substr(0, colon));
        // Anything else before a colon is part of a file's path.
        if (search) weights = text.substr(colon + 1);
    }
    NamedPlayer read;
    // `search` stays apart from the player's search, since the name shows only a search that was
    // written: "weights/tuned.txt" plays classic as "tuned", "modern:weights/tuned.txt" is "modern
    // tuned".
    read.player.search = search.value_or(SearchKind::CLASSIC);
    constexpr std::string_view NET = "net=";
    // Without "modern:" in front, "net=FILE" goes on to loadWeights like other weights.
    if (search == SearchKind::MODERN && weights.starts_with(NET)) {
        read.player.network = std::string(weights.substr(NET.size()));
        // Read once here, so that a refused file stops the run before its first game.
        nnue::Network network;
        if (auto error = nnue::loadNetwork(read.player.network, network)) return error;
        read.name = "modern net " + std::filesystem::path(read.player.network).stem().string();
        read.description =
            "modern search, network " + nnue::networkSummary(read.player.network, network);
        // The player keeps just the network's path; the network loaded here goes away on return.
        named = std::move(read);
        return std::nullopt;
    }
    constexpr std::string_view CONSTANTS = "constants=";
    if (search == SearchKind::MODERN && weights.starts_with(CONSTANTS)) {
        const std::string path(weights.substr(CONSTANTS.size()));
        if (auto error = loadSearchConstants(path, read.player.constants)) return error;
        read.name = "modern constants " + std::filesystem::path(path).stem().string();
        read.description = "modern search, built-in weights, search constants " + path;
        named = std::move(read);
        return std::nullopt;
    }
    if (auto error = loadWeights(weights, read.player.weights)) return error;
    read.name = weights == "default" ? "default" : std::filesystem::path(weights).stem().string();
    if (search) read.name = std::string(nameOf(*search)) + " " + read.name;
    read.description = std::string(nameOf(read.player.search)) + " search, " +
                       (weights == "default" ? std::string("built-in weights")
                                             : "weights " + std::string(weights));
    named = std::move(read);
    return std::nullopt;
}

}  // namespace tarn
