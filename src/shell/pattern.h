#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// What a pattern read from a line: its "%d" numbers and "%s" words, in order.
struct ScannedFields {
    std::vector<int> numbers;
    std::vector<std::string> words;
};

// Matches `line` from its first character against a pattern of letters that
// must stand as written, blanks matching any run of white space, "%d" (a
// signed decimal integer, saturating), "%s" (a word) and "%*s" (a word
// skipped), as sscanf reads them. Nothing when a part of the pattern fails.
std::optional<ScannedFields> scanPattern(std::string_view line, std::string_view pattern);

}  // namespace tarn
