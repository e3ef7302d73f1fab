#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// Sets the board up from a FEN: placement, side to move, castling rights and
// the en-passant file; the two clocks are read and ignored. undoCount becomes 0.
// Returns the reason when the FEN is malformed or the position impossible (no
// king, the side not to move in check, ...); the board is then left as it was.
// So a true result is a refusal: callers name it (`if (auto error = ...)`).
std::optional<std::string> setFromFen(Board& board, std::string_view fen);

// A FEN's placement field from 64 letters, a1 first and h8 last: FEN's piece
// letters, '.' for an empty square.
std::string placementField(std::string_view squares);

inline constexpr std::string_view START_FEN =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace tarn
