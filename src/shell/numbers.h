#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarn {

// A signed decimal integer at `position` of `text`, after any blanks, as
// scanf's "%d" reads one; values beyond the int range saturate. On success
// `position` moves past the digits.
std::optional<int> leadingInteger(std::string_view text, std::size_t& position);

// A word that is a signed decimal integer and nothing else, saturating.
std::optional<int> wholeInteger(std::string_view word);

// A 64-bit value clamped into the int range.
int clampToInt(std::int64_t value);

}  // namespace tarn
