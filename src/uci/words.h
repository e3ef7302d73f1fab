#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/numbers.h"

namespace tarn {

// The blank-separated words of a protocol line.
std::vector<std::string> wordsOf(std::string_view line);

// A word that is a signed decimal integer and nothing else.
inline std::optional<std::int64_t> integerWord(std::string_view word) {
    return readNumber<std::int64_t>(word, INT64_MIN, INT64_MAX);
}

// The words from `first` up to `end` (not included), joined by single blanks:
// a FEN or an option name that stood in one line.
std::string joinWords(const std::vector<std::string>& words, std::size_t first, std::size_t end);

}  // namespace tarn
