#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/move.h"
#include "board/square_sets.h"
#include "board/types.h"

namespace tarn {

// One ply made and not yet taken back.
struct UndoEntry {
    // Key of the position before this ply.
    std::uint64_t key = 0;
    // The mover's rights before the ply, and the other side's, which a capture on a
    // corner may clear.
    std::int8_t savedCastlingRights = 0;
    std::int8_t savedOpponentCastlingRights = 0;
    std::int8_t savedEnPassantFile = 0;
    Move move;
    std::int8_t nullMove = 0;
    std::int8_t irreversible = 0;
};

// The position of one game as a 64-square mailbox, with the plies made since
// the initial position. Vacating a square writes only colours[]; readers look
// at colours[] first.
class Board {
  public:
    Board();
    // A board of its own randomness: the keys drawn from the seed, and every new
    // game reseeding the generator with it instead of the clock.
    explicit Board(std::uint32_t seed);

    // Back to the start of a game; reseeds the random generator from the clock,
    // or with gameSeed where the board has one.
    void setInitialPosition();

    // Plays a generated move; passes the turn; takes back the last ply of either kind.
    void makeMove(const Move& move);
    void makeNullMove();
    void unmakeMove();

    // Does a piece of the other colour than `colour` attack `square`?
    bool isAttacked(int square, int colour) const;

    // Every legal move of the side to move, in generation order.
    MoveList generateMoves() const;
    // The legal captures only (en passant and capturing promotions included).
    MoveList generateCaptures() const;
    // generateMoves with every candidate made on a copy of the board and checked by the
    // full attack test: the reference that the quicker tests of generateMoves are compared
    // with.
    MoveList generateMovesWithFullTests() const;

    // The key of the current position, computed from all 64 squares.
    std::uint64_t computeKey() const;
    // The same value, kept up to date by make and unmake.
    std::uint64_t positionKey() const { return key; }

    std::uint64_t pieceKey[6][2][64];
    std::uint64_t enPassantKey[9];  // entry 8 stands for NO_EN_PASSANT
    std::uint64_t castlingKey[4][2];
    std::uint64_t whiteToMoveKey;

    std::int8_t enPassantFile;
    std::int8_t pieces[64];
    std::int8_t colours[64];
    std::int8_t kingSquare[2];
    std::int8_t sideToMove;
    std::int32_t undoCount;
    // Grows on demand, so neither a long game nor a deep search line overflows it.
    std::vector<UndoEntry> undoStack;
    // What setInitialPosition reseeds the generator with; the time of day when empty.
    std::optional<std::uint32_t> gameSeed;
    std::int8_t castlingRights[2];

    // The key of the current position, kept by make and unmake; whoever edits the
    // fields above by hand sets it again from computeKey() and calls setSquareSets().
    std::uint64_t key;

    // The occupied squares by colour and piece code, and by colour, kept by make and
    // unmake beside the mailbox.
    SquareSet pieceSets[2][6];
    SquareSet colourSets[2];

    // Builds the square sets from the mailbox.
    void setSquareSets();
    // The squares of both colours.
    SquareSet occupied() const { return colourSets[WHITE] | colourSets[BLACK]; }

  private:
    void drawKeys();
    // Puts a piece on or lifts it from a square's sets (the mailbox is left alone).
    void toggleSquare(int colour, int piece, int square) {
        const SquareSet bit = bitOf(square);
        pieceSets[colour][piece] ^= bit;
        colourSets[colour] ^= bit;
    }
    bool undoStackFull() const;
    void growUndoStack();
    void recordPly(const Move& move, bool isNullMove);
    void setEnPassantFile(int file);
    void passTurn();
    void placeMovingPiece(const Move& m);
    void updateCastlingRights(const Move& m);
    void changeCastlingRights(int colour, int rights);
    void moveRookForCastling(int colour, int castle);
    void takeBackRookForCastling(int colour, int castle);
};

// Is `square` attacked by the pieces of `attackers` (sets by piece code, of colour
// attackerColour), with `occupied` the squares that block? Asked of the board as it
// stands and of the board a candidate move would leave.
bool attackedBy(int square, int attackerColour, const SquareSet* attackers, SquareSet occupied);

// One 64-bit random number from five draws of the process-wide generator.
std::uint64_t randomKey();
// The same from five given 15-bit draws.
std::uint64_t randomKey(std::uint64_t r1, std::uint64_t r2, std::uint64_t r3, std::uint64_t r4,
                        std::uint64_t r5);

// Index of an en-passant file in enPassantKey.
constexpr int enPassantKeyIndex(int enPassantFile) {
    return enPassantFile == NO_EN_PASSANT ? 8 : enPassantFile;
}

}  // namespace tarn
