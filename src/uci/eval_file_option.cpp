/*
 * Switches the engine between the hand-written evaluation and a network. The network is loaded
 * into an object of its own first, so a failed load returns its reason before the engine is
 * touched.
 */
#include "uci/eval_file_option.h"

#include <memory>

#include "engine/engine.h"
#include "nnue/network_file.h"

namespace tarn {

std::optional<std::string> setEvalFile(Engine& engine, const std::string& value,
                                       std::string& told) {
    if (value == HANDWRITTEN_EVALUATION_NAME) {
        engine.setNetwork(nullptr);
        told = "EvalFile: the hand-written evaluation";
        return std::nullopt;
    }
    auto network = std::make_shared<nnue::Network>();
    if (auto error = nnue::loadNetwork(value, *network)) {
        const std::string kept = engine.network() ? "the network before" : "the hand-written one";
        return "EvalFile: " + *error + "; the evaluation stays " + kept;
    }
    // The summary reads the network, so it must come before the move.
    told = "EvalFile: network " + nnue::networkSummary(value, *network);
    engine.setNetwork(std::move(network));
    return std::nullopt;
}

}  // namespace tarn
