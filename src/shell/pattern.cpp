/*
 * Walks the pattern once while a position advances through the line, collecting numbers and words
 * as conversions succeed. The first mismatch discards everything collected so far. Text left in
 * the line when the pattern ends is ignored, so "st 5 x" still matches "st %d".
 */
#include "shell/pattern.h"

#include "shell/input.h"
#include "text/characters.h"
#include "text/numbers.h"
#include "text/words.h"

namespace tarn {

namespace {

void skipSpace(std::string_view text, std::size_t& position) {
    while (position < text.size() && isSpace(text[position])) ++position;
}

// One conversion ("d", "s" or "*s") at `position`; false when it reads nothing.
bool convert(std::string_view conversion, std::string_view line, std::size_t& position,
             ScannedFields& fields) {
    if (conversion == "d") {
        const std::optional<int> number = leadingInteger(line, position);
        if (number) fields.numbers.push_back(*number);
        return number.has_value();
    }
    // A skipped word must still be there: "*s" stores nothing but fails at the end of the line.
    const std::string_view word = scanWord(line, position);
    if (conversion == "s" && !word.empty()) fields.words.emplace_back(word);
    return !word.empty();
}

}  // namespace

std::optional<ScannedFields> scanPattern(std::string_view line, std::string_view pattern) {
    ScannedFields fields;
    std::size_t position = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        // White space in the pattern also matches none in the line, so "st5" fits "st %d".
        if (isSpace(pattern[p])) {
            skipSpace(line, position);
        } else if (pattern[p] == '%') {
            const std::size_t length = pattern.compare(p + 1, 2, "*s") == 0 ? 2 : 1;
            if (!convert(pattern.substr(p + 1, length), line, position, fields))
                return std::nullopt;
            // Together with the loop's own step this passes the whole conversion: two characters
            // for "%d", three for "%*s".
            p += length;
        } else {
            if (position >= line.size() || line[position] != pattern[p]) return std::nullopt;
            ++position;
        }
    }
    return fields;
}

}  // namespace tarn
