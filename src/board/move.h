#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

namespace tarn {

// What move ordering knows of a move before it ranks it: the generator marks a
// capture whose victim no piece defends, and a tie in the ordering marks both
// moves, after which a capture is valued as defended.
enum class OrderMark : std::int8_t { NONE = 0, UNDEFENDED_CAPTURE = 1, TIED = -1 };

// Everything needed to make and take back one move, plus what ordering reads.
struct Move {
    std::int8_t to = 0;
    std::int8_t from = 0;
    std::int8_t piece = 0;
    std::int8_t colour = 0;
    std::int8_t promotionPiece = 0;
    OrderMark orderMark = OrderMark::NONE;
    // The search's score of the move, from the mover's side, on the move a search
    // chose; 0 on generated moves.
    std::int16_t score = 0;
    std::int8_t castle = 0;
    std::int8_t capturedPiece = 0;
    std::int8_t targetColour = 0;
    std::int8_t isCapture = 0;
    std::int8_t isPromotion = 0;
    std::int8_t givesCheck = 0;

    // The empty move (all zero) is how "no move" is told apart.
    bool isEmpty() const { return from == to; }
    bool isEnPassant() const { return piece == PAWN && isCapture && targetColour == EMPTY; }
    friend bool operator==(const Move&, const Move&) = default;
};

// Do the two moves go between the same squares?
inline bool sameSquares(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to;
}

// Do the two moves name the same move, as coordinate notation tells moves apart:
// the same squares and the same promotion?
inline bool namesSameMove(const Move& a, const Move& b) {
    return sameSquares(a, b) && a.isPromotion == b.isPromotion &&
           a.promotionPiece == b.promotionPiece;
}

// Room for the largest number of legal moves any chess position has (218).
inline constexpr int MAX_MOVES = 256;

struct MoveList {
    // The moves are left unwritten until the generators fill them: only moves[0] to
    // moves[count - 1] are ever read, and clearing all 256 would cost more than generating.
    MoveList() {}
    union {
        std::array<Move, MAX_MOVES> moves;
    };
    std::int32_t count = 0;

    Move* begin() { return moves.data(); }
    Move* end() { return moves.data() + count; }
    const Move* begin() const { return moves.data(); }
    const Move* end() const { return moves.data() + count; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    Move& operator[](int i) { return moves[static_cast<std::size_t>(i)]; }
    const Move& operator[](int i) const { return moves[static_cast<std::size_t>(i)]; }
};

}  // namespace tarn
