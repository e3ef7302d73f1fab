#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A game's clock for each side: what it starts with and what each move adds, in
// milliseconds.
struct TimeControl {
    std::int64_t baseMs = 0;
    std::int64_t incrementMs = 0;

    friend bool operator==(const TimeControl&, const TimeControl&) = default;
};

// "BASE+INC" or "BASE" in seconds with up to three decimals ("10+0.1", "8+0.08",
// "60"); a base above zero and below a day. Nothing when the text is not one.
std::optional<TimeControl> parseTimeControl(std::string_view text);

// The control as "BASE+INC" in seconds, the form of PGN's TimeControl tag ("10+0.1").
std::string timeControlText(const TimeControl& control);

// A clock reading as PGN's %clk comments give it: "0:00:09.874".
std::string clockText(std::int64_t milliseconds);

}  // namespace tarn
