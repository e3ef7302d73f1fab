#pragma once

#include <cstdint>

namespace tarn {

// Piece codes.
inline constexpr int PAWN = 0;
inline constexpr int KNIGHT = 1;
inline constexpr int BISHOP = 2;
inline constexpr int ROOK = 3;
inline constexpr int QUEEN = 4;
inline constexpr int KING = 5;

// Colour codes; the opponent of side s is 1 - s.
inline constexpr int WHITE = 0;
inline constexpr int BLACK = 1;
inline constexpr int EMPTY = 2;

// Castling-rights bits of one colour.
inline constexpr int CASTLE_KING_SIDE = 1;
inline constexpr int CASTLE_QUEEN_SIDE = 2;

inline constexpr int NO_EN_PASSANT = -10;

// Closes a row of the precalculated tables.
inline constexpr int ROW_END = 65;

constexpr int fileOf(int square) {
    return square & 7;
}
constexpr int rankOf(int square) {
    return square >> 3;
}
constexpr int makeSquare(int file, int rank) {
    return rank * 8 + file;
}
constexpr bool onBoard(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

}  // namespace tarn
