#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "tuning/match_game.h"

namespace tarn::tool {

// The machine's cores.
int defaultJobs();

// Reads --depth, --time (or --move-time), --seed or --jobs at args[i]; false when args[i] is
// none of them. A malformed value leaves its reason in `error`.
bool readGameOption(const Arguments& args, std::size_t& i, GameSettings& settings, int& jobs,
                    std::optional<std::string>& error);

// The FENs of an opening file, one a line (blank lines and '#' lines skipped),
// each checked; the reason when the file cannot be read or a FEN is bad.
std::optional<std::string> readOpenings(const std::string& path, std::vector<std::string>& fens);

}  // namespace tarn::tool
