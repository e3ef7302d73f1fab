/*
 * Reads and writes time controls and clock readings, holding times as whole milliseconds so that
 * decimals such as 0.08 stay exact. Parsing splits the text at the first plus sign and reads both
 * halves by the same strict rules; writing drops trailing zeros.
 */
#include "games/time_control.h"

#include <cstdio>

#include "text/characters.h"

namespace tarn {

namespace {

constexpr std::int64_t DAY_MS = 24LL * 3600 * 1000;

// Seconds with up to three decimals as milliseconds; exact, without floating point.
std::optional<std::int64_t> millisecondsOf(std::string_view text) {
    std::int64_t whole = 0;
    std::size_t at = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        whole = whole * 10 + (text[at] - '0');
        // Keeps the number small enough that neither the next step nor the final multiplication by
        // 1000 can overflow; parseTimeControl checks the limit of a day itself.
        if (whole > DAY_MS) return std::nullopt;
    }
    if (at == 0) return std::nullopt;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        const std::size_t first = ++at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            // A fourth decimal is refused rather than rounded.
            if (at - first == 3) return std::nullopt;
            fraction = fraction * 10 + (text[at] - '0');
        }
        if (at == first) return std::nullopt;
        // Pads to three digits: ".08" has read 8 from two digits and becomes 80 ms.
        for (std::size_t digits = at - first; digits < 3; ++digits) fraction *= 10;
    }
    if (at != text.size()) return std::nullopt;
    return whole * 1000 + fraction;
}

std::string secondsText(std::int64_t milliseconds) {
    std::string text = std::to_string(milliseconds / 1000);
    if (const std::int64_t rest = milliseconds % 1000; rest != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(rest));
        std::string digits = fraction;
        while (digits.back() == '0') digits.pop_back();
        text += digits;
    }
    return text;
}

}  // namespace

std::optional<TimeControl> parseTimeControl(std::string_view text) {
    const std::size_t plus = text.find('+');
    const auto base = millisecondsOf(text.substr(0, plus));
    const auto increment = plus == std::string_view::npos ? std::optional<std::int64_t>(0)
                                                          : millisecondsOf(text.substr(plus + 1));
    // An increment of zero is allowed, a base of zero is not. A second plus sign has already
    // failed as a leftover character in the increment.
    if (!base || !increment || *base <= 0 || *base >= DAY_MS || *increment >= DAY_MS)
        return std::nullopt;
    return TimeControl{*base, *increment};
}

std::string timeControlText(const TimeControl& control) {
    return secondsText(control.baseMs) + "+" + secondsText(control.incrementMs);
}

std::string clockText(std::int64_t milliseconds) {
    const long long ms = milliseconds < 0 ? 0 : static_cast<long long>(milliseconds);
    char text[32];
    // Hours are not wrapped: 3723004 ms gives "1:02:03.004".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

}  // namespace tarn
