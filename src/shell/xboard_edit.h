#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// The position a GUI sets up with "edit" when it may not use setboard:
// "c" changes the colour of the pieces placed (white first), "#" clears the
// board, "Pe4" puts a piece of that colour on a square, "xe4" empties one.
class EditedPosition {
  public:
    // Starts from the board's placement.
    explicit EditedPosition(const Board& board);

    // Applies one edit command; false when the line is none.
    bool apply(std::string_view command);

    // The placement as a FEN with this side to move. Castling is allowed
    // wherever king and rook stand on their home squares, en passant never.
    std::string fen(int sideToMove) const;

  private:
    // FEN letters by square (a1 = 0), '.' for an empty square.
    std::array<char, 64> letters_;
    bool placingWhite_ = true;
};

}  // namespace tarn
