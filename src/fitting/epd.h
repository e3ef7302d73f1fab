#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// A position of an EPD line with the result of its game, as training sets
// carry it: `c9 "1-0"` (the result opcode) or a bracketed `[1.0]`, `[0.5]`,
// `[0-1]` after the fields.
struct EpdPosition {
    // A FEN for setFromFen: the four fields with the two clocks of the line,
    // or with an `fmvn` opcode's move number. Without a move number the
    // position counts as past the opening (move EPD_MOVE_NUMBER).
    std::string fen;
    double whiteScore;  // 1, 0.5 or 0; negative when the line names no result
};

inline constexpr int EPD_MOVE_NUMBER = 11;

// The position of the line; nothing for a line that is blank or a comment
// ('#'). A line that is not EPD gives its reason in `error`.
std::optional<EpdPosition> parseEpdLine(std::string_view line, std::string& error);

// Does the text look like EPD rather than PGN: is its first word that is not
// a comment a placement of eight ranks?
bool looksLikeEpd(std::string_view text);

}  // namespace tarn
