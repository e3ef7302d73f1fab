#pragma once

namespace tarn {

// The white space that separates words, as the C locale has it.
constexpr bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal digit, whatever the locale.
constexpr bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

}  // namespace tarn
