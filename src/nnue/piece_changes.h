#pragma once

#include <array>
#include <cstdint>

#include "board/move.h"

namespace tarn::nnue {

struct PlacedPiece {
    std::int8_t colour = 0;
    std::int8_t piece = 0;
    std::int8_t square = 0;
};

// The pieces a move lifts and sets down: at most two each way (castling lifts
// king and rook; a capturing promotion lifts the pawn and the victim).
struct PieceChanges {
    std::array<PlacedPiece, 2> added{};
    std::array<PlacedPiece, 2> removed{};
    int addedCount = 0;
    int removedCount = 0;

    void add(int colour, int piece, int square) {
        added[addedCount++] = place(colour, piece, square);
    }
    void remove(int colour, int piece, int square) {
        removed[removedCount++] = place(colour, piece, square);
    }

  private:
    static PlacedPiece place(int colour, int piece, int square) {
        return {static_cast<std::int8_t>(colour), static_cast<std::int8_t>(piece),
                static_cast<std::int8_t>(square)};
    }
};

// What a generated move changes on the board, from the move alone.
PieceChanges changesOf(const Move& move);

}  // namespace tarn::nnue
