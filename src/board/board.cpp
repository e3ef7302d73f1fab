#include "board/board.h"

#include <ctime>

#include "board/random.h"

namespace tarn {

namespace {
// Room for a long game and a search line below it before the stack first grows.
constexpr std::size_t INITIAL_UNDO_ENTRIES = 1024;

constexpr std::int8_t backRank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
}  // namespace

// Draws the keys first, then sets up the initial position (which reseeds the generator).
Board::Board() : undoStack(INITIAL_UNDO_ENTRIES) {
    drawKeys();
    setInitialPosition();
}

Board::Board(std::uint32_t seed) : undoStack(INITIAL_UNDO_ENTRIES), gameSeed(seed) {
    seedRandom(seed);
    drawKeys();
    setInitialPosition();
}

void Board::setInitialPosition() {
    seedRandom(gameSeed ? *gameSeed : static_cast<std::uint32_t>(std::time(nullptr)));
    undoCount = 0;
    enPassantFile = NO_EN_PASSANT;
    for (int square = 0; square < 64; ++square) {
        colours[square] = square < 16 ? WHITE : (square < 48 ? EMPTY : BLACK);
        pieces[square] = PAWN;
    }
    for (int file = 0; file < 8; ++file) {
        pieces[file] = backRank[file];
        pieces[56 + file] = backRank[file];
    }
    sideToMove = WHITE;
    kingSquare[WHITE] = 4;
    kingSquare[BLACK] = 60;
    castlingRights[WHITE] = CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;
    castlingRights[BLACK] = CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;
    key = computeKey();
    setSquareSets();
}

void Board::setSquareSets() {
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        colourSets[colour] = 0;
        for (SquareSet& set : pieceSets[colour]) set = 0;
    }
    for (int square = 0; square < 64; ++square) {
        if (colours[square] != EMPTY) toggleSquare(colours[square], pieces[square], square);
    }
}

}  // namespace tarn
