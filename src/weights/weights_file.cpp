#include "weights/weights_file.h"

#include <sstream>

#include "files/text_files.h"
#include "text/numbers.h"
#include "weights/fit_parameters.h"
#include "weights/population.h"

namespace tarn {

namespace {

// 35 short lines and a few comments fit in far less; a reader never takes in more,
// so a path to a device or an endless file cannot hold it up.
constexpr std::size_t WEIGHTS_FILE_LIMIT = 1 << 16;

// Reads one "name value" line into the weights, marking the index as seen.
std::optional<std::string> readWeightLine(const std::string& line, EvaluationParameters& weights,
                                          bool (&seen)[FIT_PARAMETER_COUNT]) {
    std::istringstream words(line);
    std::string name;
    std::string value;
    std::string extra;
    words >> name >> value;
    if (value.empty() || (words >> extra)) return "expected 'name value', got '" + line + "'";
    const int index = fitParameterIndex(name);
    if (index < 0) return "unknown weight '" + name + "'";
    if (seen[index]) return "weight '" + name + "' given twice";
    const auto number = readNumber<int>(value);
    if (!number) return "bad value '" + value + "' for " + name;
    const ParameterRange range = fitParameterRange(index);
    if (*number < range.lowest || *number > range.highest) {
        return name + " " + value + " outside " + std::to_string(range.lowest) + ".." +
               std::to_string(range.highest);
    }
    setFitParameter(weights, index, *number);
    seen[index] = true;
    return std::nullopt;
}

// Does the first line that is not blank hold a number, as a population file's does?
bool looksLikePopulation(const std::filesystem::path& path) {
    std::istringstream in(readRegularFile(path, WEIGHTS_FILE_LIMIT).value_or(""));
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        if (first) dropByteOrderMark(line);
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        const char lead = line[start];
        return lead == '-' || lead == '+' || (lead >= '0' && lead <= '9');
    }
    return false;
}

}  // namespace

std::string weightsText(const EvaluationParameters& weights) {
    const EvaluationParameters defaults;
    bool defaultPieces = true;
    for (int index = PARAMETER_COUNT; index < FIRST_EXTRA_TERM; ++index) {
        defaultPieces =
            defaultPieces && fitParameter(weights, index) == fitParameter(defaults, index);
    }
    // A file of the 35 weights alone as long as the piece values are the defaults and
    // the extra terms off; then the piece values, then each extra term that is on.
    const int pieces = defaultPieces ? PARAMETER_COUNT : FIRST_EXTRA_TERM;
    std::string text;
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        if (index >= pieces && index < FIRST_EXTRA_TERM) continue;
        if (isExtraTermIndex(index) && fitParameter(weights, index) == 0) continue;
        text += fitParameterName(index);
        text += ' ';
        text += std::to_string(fitParameter(weights, index));
        text += '\n';
    }
    return text;
}

std::optional<std::string> parseWeights(std::istream& in, EvaluationParameters& weights) {
    // The piece values are optional: without them a file holds the defaults.
    EvaluationParameters read = weights;
    const EvaluationParameters defaults;
    // So are the extra terms: without them a file holds them off.
    for (int index = PARAMETER_COUNT; index < FIT_PARAMETER_COUNT; ++index) {
        setFitParameter(read, index, fitParameter(defaults, index));
    }
    bool seen[FIT_PARAMETER_COUNT] = {};
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        if (first) dropByteOrderMark(line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (auto error = readWeightLine(line, read, seen)) return error;
    }
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        if (!seen[p]) return "weight '" + std::string(parameterName(p)) + "' missing";
    }
    weights = read;
    return std::nullopt;
}

std::optional<std::string> readWeightsFile(const std::filesystem::path& path,
                                           EvaluationParameters& weights) {
    const std::optional<std::string> text = readRegularFile(path, WEIGHTS_FILE_LIMIT);
    if (!text) return "cannot read " + path.string();
    std::istringstream in(*text);
    if (auto error = parseWeights(in, weights)) return path.string() + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> writeWeightsFile(const std::filesystem::path& path,
                                            const EvaluationParameters& weights) {
    return replaceFileOrFail(path, weightsText(weights));
}

std::optional<std::string> loadWeights(std::string_view name, EvaluationParameters& weights) {
    if (name == "default") {
        weights = EvaluationParameters{};
        return std::nullopt;
    }
    const std::filesystem::path path{name};
    if (!looksLikePopulation(path)) return readWeightsFile(path, weights);
    Population population;
    if (readMembers(path, population) < 0) {
        return path.string() + ": not a complete population file (50 members)";
    }
    weights = averageOf(population);
    return std::nullopt;
}

}  // namespace tarn
