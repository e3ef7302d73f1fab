/*
 * Reads integers from text without overflow, clamping them to the int range, and formats doubles.
 * wholeInteger builds on leadingInteger and adds the demand that the number fill the word.
 */
#include "text/numbers.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "text/characters.h"

namespace tarn {

namespace {

// Stops growing once past the int range, so any number of digits is safe.
constexpr std::int64_t SATURATED = std::int64_t{std::numeric_limits<int>::max()} + 1;

}  // namespace

int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The position moves past the number only on success.
std::optional<int> leadingInteger(std::string_view text, std::size_t& position) {
    std::size_t i = position;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    std::int64_t magnitude = 0;
    // Capping at each digit keeps the product within 64 bits. "-2147483648" reaches the cap
    // exactly and still yields the lowest int.
    for (; i < text.size() && isDigit(text[i]); ++i)
        magnitude = std::min(SATURATED, magnitude * 10 + (text[i] - '0'));
    position = i;
    return clampToInt(negative ? -magnitude : magnitude);
}

std::optional<int> wholeInteger(std::string_view word) {
    std::size_t position = 0;
    // leadingInteger would skip leading space, so " 7" is refused here.
    if (word.empty() || isSpace(word[0])) return std::nullopt;
    const std::optional<int> value = leadingInteger(word, position);
    // "12x" stops at 2 of 3 characters and gives nothing.
    if (position != word.size()) return std::nullopt;
    return value;
}

std::string formatNumber(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace tarn
