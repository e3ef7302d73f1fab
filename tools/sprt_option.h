#pragma once

#include <optional>
#include <string>

#include "commands.h"
#include "reports/match_statistics.h"

namespace tarn::tool {

// Reads "--sprt ELO0 ELO1" at args[i]: decimal bounds from -1000 to 1000 with
// ELO0 below ELO1 ("--sprt -1.75 0.25"); the reason when they are not.
std::optional<std::string> readSprtOption(const Arguments& args, std::size_t& i, Sprt& sprt);

}  // namespace tarn::tool
