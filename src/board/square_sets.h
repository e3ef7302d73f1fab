#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/types.h"

namespace tarn {

// A set of squares, bit n for square n: the board keeps one per colour and piece
// beside its mailbox, so that ray walks and scans need no loop over empty squares.
using SquareSet = std::uint64_t;

constexpr SquareSet bitOf(int square) {
    return SquareSet{1} << square;
}

inline constexpr SquareSet FILE_A = 0x0101010101010101;
inline constexpr SquareSet FILE_H = FILE_A << 7;

// Ray directions, orthogonal at even indices: N, NE, E, SE, S, SW, W, NW.
inline constexpr int NORTH = 0;
inline constexpr int NORTH_EAST = 1;
inline constexpr int EAST = 2;
inline constexpr int SOUTH_EAST = 3;
inline constexpr int SOUTH = 4;
inline constexpr int SOUTH_WEST = 5;
inline constexpr int WEST = 6;
inline constexpr int NORTH_WEST = 7;
inline constexpr int NO_DIRECTION = -1;

constexpr bool isDiagonal(int direction) {
    return (direction & 1) != 0;
}
// Do squares grow along the direction (N, NE, E, NW)?
constexpr bool isAscending(int direction) {
    return direction <= EAST || direction == NORTH_WEST;
}

inline constexpr int FILE_STEP[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int RANK_STEP[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// The ray direction leading from one square to another, or NO_DIRECTION.
constexpr int directionTowards(int from, int to) {
    const int df = fileOf(to) - fileOf(from);
    const int dr = rankOf(to) - rankOf(from);
    if (from == to) return NO_DIRECTION;
    if (df == 0) return dr > 0 ? NORTH : SOUTH;
    if (dr == 0) return df > 0 ? EAST : WEST;
    if (df == dr) return df > 0 ? NORTH_EAST : SOUTH_WEST;
    if (df == -dr) return df > 0 ? SOUTH_EAST : NORTH_WEST;
    return NO_DIRECTION;
}

// directionTowards for every pair of squares, so a walk can go straight to one row.
inline constexpr auto DIRECTION_BETWEEN = [] {
    std::array<std::array<std::int8_t, 64>, 64> table{};
    for (int from = 0; from < 64; ++from)
        for (int to = 0; to < 64; ++to)
            table[from][to] = static_cast<std::int8_t>(directionTowards(from, to));
    return table;
}();

// The squares of each ray row, as sets: RAY[direction][square].
inline constexpr auto RAY = [] {
    std::array<std::array<SquareSet, 64>, 8> table{};
    for (int direction = 0; direction < 8; ++direction) {
        for (int square = 0; square < 64; ++square) {
            int file = fileOf(square) + FILE_STEP[direction];
            int rank = rankOf(square) + RANK_STEP[direction];
            for (; onBoard(file, rank); file += FILE_STEP[direction], rank += RANK_STEP[direction])
                table[direction][square] |= bitOf(makeSquare(file, rank));
        }
    }
    return table;
}();

// The squares one of eight steps (file, rank) away from each square.
constexpr std::array<SquareSet, 64> stepTargets(const int (&fileSteps)[8],
                                                const int (&rankSteps)[8]) {
    std::array<SquareSet, 64> table{};
    for (int square = 0; square < 64; ++square)
        for (int step = 0; step < 8; ++step) {
            const int file = fileOf(square) + fileSteps[step];
            const int rank = rankOf(square) + rankSteps[step];
            if (onBoard(file, rank)) table[square] |= bitOf(makeSquare(file, rank));
        }
    return table;
}

// Squares a knight's move away.
inline constexpr int KNIGHT_FILE_STEP[8] = {1, 2, 2, 1, -1, -2, -2, -1};
inline constexpr int KNIGHT_RANK_STEP[8] = {2, 1, -1, -2, -2, -1, 1, 2};
inline constexpr auto KNIGHT_JUMPS = stepTargets(KNIGHT_FILE_STEP, KNIGHT_RANK_STEP);

// Squares a king's move away.
inline constexpr auto KING_STEPS = stepTargets(FILE_STEP, RANK_STEP);

// Squares within two king moves, the square itself excluded.
inline constexpr auto WITHIN_TWO = [] {
    std::array<SquareSet, 64> table{};
    for (int square = 0; square < 64; ++square)
        for (int other = 0; other < 64; ++other) {
            const int files = fileOf(square) - fileOf(other);
            const int ranks = rankOf(square) - rankOf(other);
            if (other != square && files >= -2 && files <= 2 && ranks >= -2 && ranks <= 2)
                table[square] |= bitOf(other);
        }
    return table;
}();

// Squares from which a pawn of this colour captures onto the square.
inline constexpr auto PAWN_ATTACKERS = [] {
    std::array<std::array<SquareSet, 64>, 2> table{};
    for (int square = 0; square < 64; ++square)
        for (const int side : {-1, 1}) {
            const int file = fileOf(square) + side;
            if (file < 0 || file > 7) continue;
            if (rankOf(square) > 0) table[WHITE][square] |= bitOf(square - 8 + side);
            if (rankOf(square) < 7) table[BLACK][square] |= bitOf(square + 8 + side);
        }
    return table;
}();

// The nearest square of a non-empty set lying on one ray.
constexpr int nearestOnRay(SquareSet onRay, int direction) {
    return isAscending(direction) ? std::countr_zero(onRay) : 63 - std::countl_zero(onRay);
}

// The squares of the ray before `stop`, which lies on it.
constexpr SquareSet rayBefore(int square, int direction, int stop) {
    return RAY[direction][square] & ~RAY[direction][stop] & ~bitOf(stop);
}

// The squares of the four rays of each kind from a square: where a bishop or a rook could
// reach on an empty board.
constexpr std::array<SquareSet, 64> linesOf(bool diagonal) {
    std::array<SquareSet, 64> table{};
    for (int square = 0; square < 64; ++square)
        for (int direction = 0; direction < 8; ++direction)
            if (isDiagonal(direction) == diagonal) table[square] |= RAY[direction][square];
    return table;
}
inline constexpr auto DIAGONAL_LINES = linesOf(true);
inline constexpr auto STRAIGHT_LINES = linesOf(false);

// The squares strictly between two squares on one line; empty when they share none.
inline constexpr auto BETWEEN = [] {
    std::array<std::array<SquareSet, 64>, 64> table{};
    for (int from = 0; from < 64; ++from)
        for (int to = 0; to < 64; ++to)
            if (const int direction = directionTowards(from, to); direction != NO_DIRECTION)
                table[from][to] = rayBefore(from, direction, to);
    return table;
}();

// Bit count, inlined: the library's portable popcount is an out-of-line call.
constexpr int countOf(SquareSet set) {
    set -= (set >> 1) & 0x5555555555555555;
    set = (set & 0x3333333333333333) + ((set >> 2) & 0x3333333333333333);
    set = (set + (set >> 4)) & 0x0f0f0f0f0f0f0f0f;
    return static_cast<int>((set * 0x0101010101010101) >> 56);
}

}  // namespace tarn
