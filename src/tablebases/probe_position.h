#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "board/board.h"
#include "tablebases/value.h"

namespace tarn::tablebases {

// The probing library's numbering: squares as the board's (a1 = 0 .. h8 = 63) with 64
// closing a list, pieces counted from pawn = 1 to king = 6 with 0 closing a list.
inline constexpr unsigned LIBRARY_NO_SQUARE = 64;
inline constexpr unsigned char LIBRARY_NO_PIECE = 0;
constexpr unsigned char libraryPiece(int piece) {
    return static_cast<unsigned char>(piece + 1);
}

// A position as the library reads it: per colour, the squares and the pieces on them,
// king first, each list closed. No castling and no en-passant square: the probes
// refuse castling rights and settle en passant themselves.
struct ProbePosition {
    // 16 men at most per side, and the closing entry.
    static constexpr std::size_t LIST_SIZE = 17;
    unsigned sideToMove = WHITE;
    std::array<unsigned, LIST_SIZE> squares[2];
    std::array<unsigned char, LIST_SIZE> pieces[2];
};

// The position on the board, its en-passant file left out.
ProbePosition probePositionOf(const Board& board);
// The position after an en-passant capture of the side to move.
ProbePosition afterEnPassant(const Board& board, const Move& capture);

// What the library says of a position, from white's side of the board.
enum class Verdict { DRAW, WHITE_MATES, BLACK_MATES };
struct LibraryAnswer {
    Verdict verdict = Verdict::DRAW;
    unsigned plies = 0;
};

// The answer as seen by the side to move.
TablebaseValue forSideToMove(LibraryAnswer answer, unsigned sideToMove);

}  // namespace tarn::tablebases
