#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "eval/evaluation_parameters.h"
#include "games/match_game.h"
#include "nnue/network.h"
#include "text/numbers.h"

namespace tarn::tool {

using Arguments = std::vector<std::string>;

// The deepest iteration the tools allow; the search lines stop at ply 99 anyway.
inline constexpr int MAX_TOOL_DEPTH = DEEPEST_GAME_DEPTH;

// Each returns the exit status; arguments follow the command word.
int perftCommand(const Arguments& args);
int divideCommand(const Arguments& args);
int movesCommand(const Arguments& args);
int capturesCommand(const Arguments& args);
int evalCommand(const Arguments& args);
int searchCommand(const Arguments& args);
int benchCommand(const Arguments& args);
int evolutionCommand(const Arguments& args);
int testCommand(const Arguments& args);
// The hidden worker mode that the tuning commands start their workers in.
int workerCommand(const Arguments& args);
int selfplayCommand(const Arguments& args);
int datagenCommand(const Arguments& args);
int datagenTextCommand(const Arguments& args);
int datagenBinCommand(const Arguments& args);
int tuneCommand(const Arguments& args);
int trainCommand(const Arguments& args);
int matchCommand(const Arguments& args);
int spsaCommand(const Arguments& args);
int suiteCommand(const Arguments& args);
int plotCommand(const Arguments& args);
int reportCommand(const Arguments& args);
int tablebaseCommand(const Arguments& args);

// Prints "error: <message>" on standard error and returns 2.
int fail(const std::string& message);
// The same for a run that could not go on (a failed write), returning 1.
int failRun(const std::string& message);

// Reads "--weights NAME" at args[i] (default, a weights file or a population
// file) into weights; the reason when it cannot.
std::optional<std::string> readWeightsOption(const Arguments& args, std::size_t& i,
                                             EvaluationParameters& weights);
// Reads "--net FILE" at args[i]: the network file (or none for "handwritten", or the
// built-in network by its name), or the reason it is refused.
std::optional<std::string> readNetworkOption(const Arguments& args, std::size_t& i,
                                             std::shared_ptr<const nnue::Network>& network);
// What the UCI mode's modern search evaluates with by default: the built-in network
// once one is the default, else none (the hand-written evaluation).
std::shared_ptr<const nnue::Network> defaultNetwork();

// A bound of an option's range as its message gives it ("0", "0.5", "2147483647").
template <typename Number>
std::string boundText(Number bound) {
    if constexpr (std::is_floating_point_v<Number>) {
        return formatNumber("%g", static_cast<double>(bound));
    } else {
        return std::to_string(bound);
    }
}

// Reads "--name VALUE" at args[i] into target; the reason, with the range, when
// it is malformed or outside it ("bad value '60' for --held-out (0 to 50)").
template <typename Number>
std::optional<std::string> readOption(const Arguments& args, std::size_t& i, Number& target,
                                      Number lowest, Number highest) {
    if (i + 1 >= args.size()) return "missing value after " + args[i];
    const auto value = readNumber(args[i + 1], lowest, highest);
    if (!value) {
        return "bad value '" + args[i + 1] + "' for " + args[i] + " (" + boundText(lowest) +
               " to " + boundText(highest) + ")";
    }
    target = *value;
    ++i;
    return std::nullopt;
}

}  // namespace tarn::tool
