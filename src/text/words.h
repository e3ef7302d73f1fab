#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// A word after any white space from `position`, which ends after it; empty
// when the text has none left.
std::string_view scanWord(std::string_view text, std::size_t& position);

// The words of a text, separated by any run of white space.
std::vector<std::string_view> splitWords(std::string_view text);

// splitWords' words as strings of their own, for a protocol line's words that
// outlive it or go into messages.
std::vector<std::string> ownedWords(std::string_view text);

// The words from `first` up to `end` (not included, and no further than the
// last word), joined by single blanks: a FEN or an option name that stood in one line.
std::string joinWords(const std::vector<std::string>& words, std::size_t first, std::size_t end);

// At most the first `limit` bytes of a text for an error line, with every byte
// that is not printable ASCII written as \xNN: a binary file's line cannot
// garble the terminal that shows the error.
std::string printableExcerpt(std::string_view text, std::size_t limit = 80);

}  // namespace tarn
