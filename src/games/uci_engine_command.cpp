/*
 * Reads an engine's command text into a path and an ordered option list, and turns such a command
 * back into a name for the records. The text is split at its first colon, the path is checked
 * against the file system, and only then are the options read. Failures come back as a reason.
 */
#include "games/uci_engine_command.h"

#include <unistd.h>

#include <filesystem>

namespace tarn {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Takes one item per round up to the next comma, keeping order and duplicates. "Hash=64,
// Threads=2" gives two pairs, the blank before Threads trimmed. Empty text gives no options, and a
// comma at the very end is accepted, since nothing is left to read after it.
std::optional<std::string> readOptions(std::string_view text, UciEngineCommand& engine) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t equals = item.find('=');
        const std::string_view name = trimmed(item.substr(0, equals));
        if (equals == std::string_view::npos || name.empty()) {
            return "bad UCI option '" + std::string(item) + "' (NAME=VALUE)";
        }
        // Only the first "=" splits, so a value may hold others or be empty.
        engine.options.emplace_back(name, trimmed(item.substr(equals + 1)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readUciEngineCommand(std::string_view text, UciEngineCommand& engine) {
    // Filled apart from the caller's engine, which stays as it was whenever a reason is returned.
    UciEngineCommand read;
    const std::size_t colon = text.find(':');
    read.path = std::string(text.substr(0, colon));
    if (read.path.empty()) return "uci: needs the engine's path (uci:PATH[:NAME=VALUE,...])";
    // A program: a regular file with an execute bit (root's access() passes any file).
    std::error_code ignored;
    // When status fails, the type it gives is not a regular file, so the check below refuses the
    // path without needing the error code.
    const auto status = std::filesystem::status(read.path, ignored);
    const auto anyExecute = std::filesystem::perms::owner_exec |
                            std::filesystem::perms::group_exec |
                            std::filesystem::perms::others_exec;
    if (!std::filesystem::is_regular_file(status) ||
        (status.permissions() & anyExecute) == std::filesystem::perms::none ||
        ::access(read.path.c_str(), X_OK) != 0) {
        return "cannot run the UCI engine '" + read.path + "'";
    }
    if (colon != std::string_view::npos) {
        if (auto error = readOptions(text.substr(colon + 1), read)) return error;
    }
    engine = std::move(read);
    return std::nullopt;
}

std::string uciEngineName(const UciEngineCommand& engine) {
    std::string name = std::filesystem::path(engine.path).filename().string();
    for (std::size_t i = 0; i < engine.options.size(); ++i) {
        name += i == 0 ? ' ' : ',';
        name += engine.options[i].first + '=' + engine.options[i].second;
    }
    return name;
}

}  // namespace tarn
