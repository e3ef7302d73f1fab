#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A signed decimal integer at `position` of `text`, after any blanks, as
// scanf's "%d" reads one; values beyond the int range saturate. On success
// `position` moves past the digits.
std::optional<int> leadingInteger(std::string_view text, std::size_t& position);

// A word that is a signed decimal integer and nothing else, saturating.
std::optional<int> wholeInteger(std::string_view word);

// One number in a printf format ("%.6f"), for the tools' reports.
std::string formatNumber(const char* format, double value);

// A 64-bit value clamped into the int range.
int clampToInt(std::int64_t value);

// The whole text as a number from lowest to highest, or nothing: no blanks, no
// plus sign, no saturation (the tools' strict reading).
template <typename Number>
std::optional<Number> readNumber(std::string_view text, Number lowest, Number highest) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

// The same over the whole range of the type.
template <typename Number>
std::optional<Number> readNumber(std::string_view text) {
    return readNumber(text, std::numeric_limits<Number>::lowest(),
                      std::numeric_limits<Number>::max());
}

}  // namespace tarn
