#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "eval/evaluation_parameters.h"

namespace tarn {

// The weights file: 35 lines "name value", one per tunable weight in index
// order, named as the fields of EvaluationParameters ("doubledPawn -10"); then,
// only where one differs from its default, the six piece values ("pawnValue 100").
std::string weightsText(const EvaluationParameters& weights);

// Reads a weights file into `weights`: every weight named exactly once, in
// any order, within its range, and each piece value at most once (a missing
// one is its default); blank lines, lines starting with '#' and a leading UTF-8
// byte-order mark are skipped. Returns the one-line reason when the text is not such
// a file; `weights` is then left as it was.
std::optional<std::string> parseWeights(std::istream& in, EvaluationParameters& weights);
std::optional<std::string> readWeightsFile(const std::filesystem::path& path,
                                           EvaluationParameters& weights);

// Replaces the file with the weights in one step (a temporary file renamed over
// it), so that a failed write leaves the old file; the reason when it fails.
std::optional<std::string> writeWeightsFile(const std::filesystem::path& path,
                                            const EvaluationParameters& weights);

// A weight set as the tools name it: "default", a weights file, or a population
// file, which stands for its members' average as "test" builds it.
std::optional<std::string> loadWeights(std::string_view name, EvaluationParameters& weights);

}  // namespace tarn
