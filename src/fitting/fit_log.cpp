/*
 * Writes a fit's passes as two plain tables, one of errors and one of weights, and reads them
 * back. Both readers share one line loop, which skips comments, checks the column count and hands
 * the numbers to a callback that appends one pass. The pass number is checked against the size of
 * the caller's vector, so that vector must be empty at the start, and after an error it keeps the
 * passes read before it.
 */
#include "fitting/fit_log.h"

#include <cmath>
#include <sstream>

#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

// Serves both as the table's first line and as the description of the expected columns in an
// error.
constexpr const char* ERRORS_HEADER = "# pass training held-out K seconds";

// The numbers of a line that holds only finite numbers; nothing otherwise.
std::optional<std::vector<double>> finiteNumbers(const std::string& line) {
    std::vector<double> numbers;
    for (const std::string_view word : splitWords(line)) {
        // strtod needs a terminated string, which a view into the line is not.
        const std::string text(word);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

// Calls read(numbers, lineNumber) for each line that is not blank or a comment.
template <typename Read>
std::optional<std::string> readNumberLines(std::istream& in, std::size_t columns,
                                           const char* expected, Read read) {
    std::string line;
    // Skipped lines are counted too, so the number in a message is the line's place in the text.
    for (int number = 1; std::getline(in, line); ++number) {
        // Removed before the test for an empty line, so that a blank line with a Windows line end
        // is still skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto numbers = finiteNumbers(line);
        if (!numbers || numbers->size() != columns) {
            return "line " + std::to_string(number) + " is not a line of '" + expected +
                   "': " + printableExcerpt(line);
        }
        if (auto error = read(*numbers, number)) return error;
    }
    return std::nullopt;
}

// Each pass in turn from 0.
std::optional<std::string> checkPassNumber(double pass, std::size_t expected, int line) {
    // Compared as doubles, before any cast: 2.5 where 2 belongs is refused instead of being cut to
    // 2.
    if (pass == static_cast<double>(expected)) return std::nullopt;
    return "line " + std::to_string(line) + ": pass " + formatNumber("%g", pass) + " where pass " +
           std::to_string(expected) + " belongs";
}

}  // namespace

std::string errorsText(const FitState& state) {
    std::string text = std::string(ERRORS_HEADER) + '\n';
    for (const FitPass& pass : state.passes) {
        // Nine digits are for reading and plotting, and do not restore the exact doubles.
        text += std::to_string(pass.pass) + ' ' + formatNumber("%.9g", pass.errors.training) + ' ' +
                formatNumber("%.9g", pass.errors.heldOut) + ' ' + formatNumber("%.9g", pass.k) +
                ' ' + formatNumber("%.2f", pass.seconds) + '\n';
    }
    return text;
}

// The leading '#' makes readWeightPaths skip the line of names, so the columns are matched by
// position and not by name.
std::string weightPathsText(const FitState& state) {
    std::string text = "# pass";
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        (text += ' ') += fitParameterName(index);
    }
    text += '\n';
    for (const FitPass& pass : state.passes) {
        text += std::to_string(pass.pass);
        for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
            (text += ' ') += std::to_string(fitParameter(pass.weights, index));
        }
        text += '\n';
    }
    return text;
}

std::optional<std::string> readFitErrors(std::istream& in, std::vector<LoggedPass>& passes) {
    return readNumberLines(
        in, 5, ERRORS_HEADER,
        [&](const std::vector<double>& numbers, int line) -> std::optional<std::string> {
            if (auto error = checkPassNumber(numbers[0], passes.size(), line)) return error;
            // The fifth number, the seconds, has to be there and be finite but is not kept.
            passes.push_back({static_cast<int>(numbers[0]), numbers[1], numbers[2], numbers[3]});
            return std::nullopt;
        });
}

std::optional<std::string> readWeightPaths(std::istream& in, WeightPath& path) {
    // The description is a temporary string. It lives until this whole call returns, which is as
    // long as readNumberLines uses the pointer.
    return readNumberLines(
        in, FIT_PARAMETER_COUNT + 1,
        ("# pass and " + std::to_string(FIT_PARAMETER_COUNT) + " values").c_str(),
        [&](const std::vector<double>& numbers, int line) -> std::optional<std::string> {
            if (auto error = checkPassNumber(numbers[0], path.size(), line)) return error;
            auto& values = path.emplace_back();
            // Column 0 is the pass number, so parameter 0 comes from numbers[1].
            for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
                values[index] = numbers[static_cast<std::size_t>(index) + 1];
            }
            return std::nullopt;
        });
}

}  // namespace tarn
