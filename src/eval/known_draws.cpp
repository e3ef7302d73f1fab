#include "eval/known_draws.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/square_sets.h"

namespace tarn {

namespace {

// A rook ending whose defending king stands on the pawns' file in front of them.
constexpr int KING_IN_FRONT_SCALE = 4;
// Known endings have few pieces; a position with more is played out as it stands.
constexpr int MOST_PIECES = 10;

SquareSet piecesOf(const Board& board, int side, int piece) {
    return board.pieceSets[side][piece];
}

bool bare(const Board& board, int side) {
    return board.colourSets[side] == bitOf(board.kingSquare[side]);
}

int distance(int a, int b) {
    return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
}

bool darkSquare(int square) {
    return (fileOf(square) + rankOf(square)) % 2 == 0;
}

// Every pawn on one file; that file, or -1.
int fileOfAll(SquareSet pawns) {
    const int file = fileOf(std::countr_zero(pawns));
    return (pawns & ~(FILE_A << file)) == 0 ? file : -1;
}

// The pawns' most advanced square for `side`.
int frontPawn(SquareSet pawns, int side) {
    return side == WHITE ? 63 - std::countl_zero(pawns) : std::countr_zero(pawns);
}

// Minor pieces alone: two knights cannot force mate on a bare king, and one minor
// piece each cannot force it either.
bool minorsCannotMate(const Board& board) {
    for (int side = WHITE; side <= BLACK; ++side)
        if ((piecesOf(board, side, PAWN) | piecesOf(board, side, ROOK) |
             piecesOf(board, side, QUEEN)) != 0)
            return false;
    for (int strong = WHITE; strong <= BLACK; ++strong) {
        const int weak = 1 - strong;
        const int knights = countOf(piecesOf(board, strong, KNIGHT));
        const int bishops = countOf(piecesOf(board, strong, BISHOP));
        const int defenders = countOf(board.colourSets[weak]) - 1;
        if (knights + bishops == 0) continue;
        if (bishops == 0 && knights <= 2 && defenders == 0) continue;
        if (knights + bishops <= 1 && defenders <= 1) continue;
        return false;
    }
    return true;
}

// Rook pawns with no bishop, or with the bishop that cannot cover the corner,
// against a bare king that has reached the corner.
bool rookPawnsHeld(const Board& board, int strong) {
    const int weak = 1 - strong;
    const SquareSet pawns = piecesOf(board, strong, PAWN);
    const SquareSet bishops = piecesOf(board, strong, BISHOP);
    if (pawns == 0 || !bare(board, weak) || countOf(bishops) > 1) return false;
    const SquareSet others = piecesOf(board, strong, KNIGHT) | piecesOf(board, strong, ROOK) |
                             piecesOf(board, strong, QUEEN);
    const int file = fileOfAll(pawns);
    if (others != 0 || (file != 0 && file != 7)) return false;
    const int corner = makeSquare(file, strong == WHITE ? 7 : 0);
    if (bishops != 0 && darkSquare(std::countr_zero(bishops)) == darkSquare(corner)) return false;
    return distance(board.kingSquare[weak], corner) <= 1;
}

// Rook and pawns on one file against a rook, the defending king on that file
// ahead of every pawn.
bool rookEndingHeld(const Board& board, int strong) {
    const int weak = 1 - strong;
    const SquareSet pawns = piecesOf(board, strong, PAWN);
    const SquareSet expected =
        pawns | piecesOf(board, strong, ROOK) | bitOf(board.kingSquare[strong]);
    const SquareSet defence = piecesOf(board, weak, ROOK) | bitOf(board.kingSquare[weak]);
    if (pawns == 0 || countOf(piecesOf(board, strong, ROOK)) != 1 ||
        countOf(piecesOf(board, weak, ROOK)) != 1 || board.colourSets[strong] != expected ||
        board.colourSets[weak] != defence)
        return false;
    const int file = fileOfAll(pawns);
    const int king = board.kingSquare[weak];
    if (file < 0 || fileOf(king) != file) return false;
    const int front = frontPawn(pawns, strong);
    return strong == WHITE ? rankOf(king) > rankOf(front) : rankOf(king) < rankOf(front);
}

}  // namespace

int drawScale(const Board& board) {
    if (countOf(board.occupied()) > MOST_PIECES) return FULL_SCALE;
    if (minorsCannotMate(board)) return 0;
    for (int strong = WHITE; strong <= BLACK; ++strong) {
        if (rookPawnsHeld(board, strong)) return 0;
        if (rookEndingHeld(board, strong)) return KING_IN_FRONT_SCALE;
    }
    return FULL_SCALE;
}

}  // namespace tarn
