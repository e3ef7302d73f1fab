#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarn {

// A word after any white space from `position`, which ends after it; empty
// when the text has none left.
std::string_view scanWord(std::string_view text, std::size_t& position);

// The words of a text, separated by any run of white space.
std::vector<std::string_view> splitWords(std::string_view text);

}  // namespace tarn
