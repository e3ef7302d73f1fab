/*
 * Writes search constants as text and reads such text back. Both ways rely on a row number meaning
 * the same constant in SEARCH_CONSTANTS and in values; the reader looks it up by name, so lines
 * may come in any order. The first bad line ends the reading.
 */
#include "search/search_constants.h"

#include <vector>

#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

std::optional<std::size_t> SearchConstants::rowNamed(std::string_view name) {
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row)
        if (SEARCH_CONSTANTS[row].name == name) return row;
    return std::nullopt;
}

std::string searchConstantsText(const SearchConstants& constants) {
    std::string text;
    for (std::size_t row = 0; row < SEARCH_CONSTANTS.size(); ++row)
        text += std::string(SEARCH_CONSTANTS[row].name) + ' ' +
                std::to_string(constants.values[row]) + '\n';
    return text;
}

std::optional<std::string> readSearchConstants(std::string_view text, SearchConstants& constants) {
    // Starts from the defaults, not the caller's values, so a constant the text omits returns to
    // its default.
    SearchConstants read;
    std::vector<bool> seen(SEARCH_CONSTANTS.size(), false);
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // On a last line without a line break end is npos, and end + 1 would wrap to 0 and repeat
        // that line forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        const auto words = splitWords(line);
        if (words.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (words.size() != 2) return where + "expected NAME VALUE";
        const auto row = SearchConstants::rowNamed(words[0]);
        if (!row) return where + "no search constant is named '" + std::string(words[0]) + "'";
        if (seen[*row]) return where + std::string(words[0]) + " is given twice";
        seen[*row] = true;
        const SearchConstant& constant = SEARCH_CONSTANTS[*row];
        const auto value = readNumber(words[1], constant.min, constant.max);
        if (!value)
            return where + "bad value '" + std::string(words[1]) + "' for " +
                   std::string(constant.name) + " (" + std::to_string(constant.min) + " to " +
                   std::to_string(constant.max) + ")";
        read.values[*row] = *value;
    }
    // Reached only once every line has passed, so a refused text leaves the caller's constants
    // untouched.
    constants = read;
    return std::nullopt;
}

}  // namespace tarn
