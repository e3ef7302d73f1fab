/*
 * Turns the Weights option's value into evaluation weights, hands them to the engine and describes
 * what was loaded. setWeights fills a local set first and passes it on only once it is complete,
 * so a file that fails to load changes nothing in the engine. weightsNote repeats the test for a
 * file called "default" by itself, so its answer reflects the working directory at the time of its
 * own call.
 */
#include "uci/weights_option.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "eval/evaluation_parameters.h"
#include "uci/shipped_weights.h"
#include "weights/weights_file.h"

namespace tarn {

namespace {

constexpr std::string_view TOOLS_DEFAULT_NAME = "default";
// A value is a path, which a GUI may send of any length: a message shows its start.
constexpr std::size_t SHOWN_VALUE = 200;

bool defaultIsAFile(const std::string& value) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return value == TOOLS_DEFAULT_NAME &&
           std::filesystem::is_regular_file(std::string(TOOLS_DEFAULT_NAME), error);
}

// Eight hex digits of FNV-1a over every value, so that two loads of the same
// weights are seen to be the same.
std::string digestOf(const EvaluationParameters& weights) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            // One byte per round, lowest first: 258 mixes in 2, 1, 0, 0. The unsigned cast makes a
            // negative value shift in zeros.
            hash ^= static_cast<std::uint32_t>(value) >> shift & 0xFFu;
            hash *= 16777619u;
        }
    };
    // The order of the values is part of the digest; reordering them changes it for the same
    // weights.
    for (const std::int32_t value : {weights.pawnValue, weights.knightValue, weights.bishopValue,
                                     weights.rookValue, weights.queenValue, weights.kingValue})
        mix(value);
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) mix(weights.getParameter(p));
    for (int e = 0; e < EXTRA_TERM_COUNT; ++e) mix(weights.getExtraTerm(e));
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

}  // namespace

std::optional<std::string> setWeights(Engine& engine, const std::string& value, std::string& told) {
    EvaluationParameters weights;
    std::string what = "the evaluation's built-in weights";
    if (value == SHIPPED_WEIGHTS_NAME) {
        weights = shippedWeights();
        what = "the shipped weights/tuned.txt";
    } else if (!value.empty() && value != BUILT_IN_WEIGHTS_NAME) {
        // loadWeights takes the bare word "default" for built-in weights; the "./" makes it open
        // the file.
        const std::string name = defaultIsAFile(value) ? "./" + value : value;
        if (const auto error = loadWeights(name, weights)) {
            if (error->size() <= SHOWN_VALUE) return "Weights: " + *error;
            return "Weights: " + error->substr(0, SHOWN_VALUE) + "...";
        }
        what = value.size() <= SHOWN_VALUE ? value : value.substr(0, SHOWN_VALUE) + "...";
    }
    engine.setWeights(weights);
    told = "Weights: " + what + " loaded (digest " + digestOf(weights) + ")";
    return std::nullopt;
}

std::optional<std::string> weightsNote(const std::string& value) {
    if (!defaultIsAFile(value)) return std::nullopt;
    return "Weights: default read from the file ./default; builtin names the built-in weights";
}

}  // namespace tarn
