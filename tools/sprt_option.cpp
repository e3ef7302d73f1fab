/*
 * Parses and range-checks the two bounds of a --sprt option, storing them in the caller's Sprt
 * once both have passed.
 */
#include "sprt_option.h"

#include <cmath>

namespace tarn::tool {

std::optional<std::string> readSprtOption(const Arguments& args, std::size_t& i, Sprt& sprt) {
    if (i + 2 >= args.size()) return "--sprt needs ELO0 ELO1";
    const auto elo0 = readNumber(args[i + 1], -1000.0, 1000.0);
    const auto elo1 = readNumber(args[i + 2], -1000.0, 1000.0);
    if (!elo0 || !elo1 || !(*elo0 < *elo1)) {
        return "bad --sprt bounds '" + args[i + 1] + " " + args[i + 2] +
               "' (ELO0 < ELO1, each from -1000 to 1000, e.g. 0 2.5 or -1.75 0.25)";
    }
    sprt = Sprt{*elo0, *elo1};
    // Leaves i on ELO1, so that a caller's ++i reaches the next argument.
    i += 2;
    return std::nullopt;
}

}  // namespace tarn::tool
