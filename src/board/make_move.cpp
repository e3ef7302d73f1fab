#include <cstdlib>

#include "board/board.h"

namespace tarn {

namespace {

// Where a castling rook comes from and goes to.
struct RookMove {
    int from;
    int to;
};

// The rook's part of a castling, by colour and castle code (1 short, 2 long).
constexpr RookMove castlingRook(int colour, int castle) {
    const int base = colour == WHITE ? 0 : 56;
    return castle == CASTLE_KING_SIDE ? RookMove{base + 7, base + 5} : RookMove{base, base + 3};
}

// The castling right that a rook on this corner stands for; 0 off the corners.
constexpr int cornerRight(int square) {
    switch (square) {
        case 0:
        case 56:
            return CASTLE_QUEEN_SIDE;
        case 7:
        case 63:
            return CASTLE_KING_SIDE;
        default:
            return 0;
    }
}

// The colour whose rook starts on this corner.
constexpr int cornerOwner(int square) {
    return square < 8 ? WHITE : BLACK;
}

// Where the king of this colour starts.
constexpr int homeSquareOfKing(int colour) {
    return colour == WHITE ? 4 : 60;
}

}  // namespace

// Is every undo entry in use?
bool Board::undoStackFull() const {
    return static_cast<std::size_t>(undoCount) == undoStack.size();
}

// Doubles the undo stack, so that growing costs nothing in the long run.
void Board::growUndoStack() {
    undoStack.resize(undoStack.size() * 2);
}

// Sets one colour's rights, keeping the key in step.
void Board::changeCastlingRights(int colour, int rights) {
    key ^= castlingKey[castlingRights[colour]][colour] ^ castlingKey[rights][colour];
    castlingRights[colour] = static_cast<std::int8_t>(rights);
}

// The rook's half of a castling.
void Board::moveRookForCastling(int colour, int castle) {
    const RookMove rook = castlingRook(colour, castle);
    colours[rook.from] = EMPTY;
    colours[rook.to] = static_cast<std::int8_t>(colour);
    pieces[rook.to] = ROOK;
    key ^= pieceKey[ROOK][colour][rook.from] ^ pieceKey[ROOK][colour][rook.to];
    toggleSquare(colour, ROOK, rook.from);
    toggleSquare(colour, ROOK, rook.to);
}

// Puts the castled rook back on its corner.
void Board::takeBackRookForCastling(int colour, int castle) {
    const RookMove rook = castlingRook(colour, castle);
    colours[rook.from] = static_cast<std::int8_t>(colour);
    pieces[rook.from] = ROOK;
    colours[rook.to] = EMPTY;
    toggleSquare(colour, ROOK, rook.from);
    toggleSquare(colour, ROOK, rook.to);
}

// Writes the undo entry of the next ply: the move, the state it changes, the key before it.
void Board::recordPly(const Move& move, bool isNullMove) {
    const int col = move.colour;
    UndoEntry& e = undoStack[static_cast<std::size_t>(undoCount)];
    e.move = move;
    e.savedCastlingRights = castlingRights[col];
    e.savedOpponentCastlingRights = castlingRights[1 - col];
    e.key = key;
    e.savedEnPassantFile = enPassantFile;
    e.nullMove = isNullMove ? 1 : 0;
    e.irreversible = isNullMove || move.piece == PAWN || move.castle ? 1 : 0;
}

// Sets the en-passant file, keeping the key in step.
void Board::setEnPassantFile(int file) {
    key ^= enPassantKey[enPassantKeyIndex(enPassantFile)] ^ enPassantKey[enPassantKeyIndex(file)];
    enPassantFile = static_cast<std::int8_t>(file);
}

// Gives the turn to the other side.
void Board::passTurn() {
    sideToMove = static_cast<std::int8_t>(1 - sideToMove);
    key ^= whiteToMoveKey;
    ++undoCount;
}

// Lifts the piece from its square and sets it (or its promotion) down on the target,
// over whatever stood there.
void Board::placeMovingPiece(const Move& m) {
    const int col = m.colour;
    if (colours[m.to] != EMPTY) {
        key ^= pieceKey[pieces[m.to]][colours[m.to]][m.to];
        toggleSquare(colours[m.to], pieces[m.to], m.to);
    }
    const int placed = m.isPromotion ? m.promotionPiece : m.piece;
    key ^= pieceKey[m.piece][col][m.from] ^ pieceKey[placed][col][m.to];
    toggleSquare(col, m.piece, m.from);
    toggleSquare(col, placed, m.to);
    colours[m.from] = EMPTY;
    colours[m.to] = static_cast<std::int8_t>(col);
    pieces[m.to] = static_cast<std::int8_t>(placed);
}

// The rights the move takes away: all of the mover's when its king leaves home or
// castles, one when a rook leaves its corner or is taken there.
void Board::updateCastlingRights(const Move& m) {
    const int col = m.colour;
    if (m.castle || (m.piece == KING && m.from == homeSquareOfKing(col))) {
        changeCastlingRights(col, 0);
    } else if (m.piece == ROOK && cornerRight(m.from) && cornerOwner(m.from) == col) {
        changeCastlingRights(col, castlingRights[col] & ~cornerRight(m.from));
    }
    if (m.targetColour != EMPTY && cornerRight(m.to)) {
        const int owner = cornerOwner(m.to);
        changeCastlingRights(owner, castlingRights[owner] & ~cornerRight(m.to));
    }
}

// Plays a move of the side to move and pushes its undo entry.
void Board::makeMove(const Move& move) {
    if (undoStackFull()) {
        // The move may live in the undo stack that is about to move.
        const Move copy = move;
        growUndoStack();
        makeMove(copy);
        return;
    }
    // Fields are read from `move` one by one: they were just written that way, and a
    // whole-record copy read back at once stalls on the writes.
    const Move& m = move;
    recordPly(m, false);
    setEnPassantFile(NO_EN_PASSANT);
    placeMovingPiece(m);
    if (m.piece == KING) kingSquare[m.colour] = m.to;
    if (m.piece == PAWN && std::abs(m.to - m.from) == 16) setEnPassantFile(fileOf(m.from));
    if (m.isEnPassant()) {
        const int victim = makeSquare(fileOf(m.to), rankOf(m.from));
        colours[victim] = EMPTY;
        key ^= pieceKey[PAWN][1 - m.colour][victim];
        toggleSquare(1 - m.colour, PAWN, victim);
    }
    if (m.castle) moveRookForCastling(m.colour, m.castle);
    updateCastlingRights(m);
    passTurn();
}

// Passes the turn; the search's null move.
void Board::makeNullMove() {
    if (undoStackFull()) growUndoStack();
    Move pass;
    pass.colour = sideToMove;
    recordPly(pass, true);
    setEnPassantFile(NO_EN_PASSANT);
    passTurn();
}

// Takes back the last ply, move or null move, from its undo entry.
void Board::unmakeMove() {
    --undoCount;
    const UndoEntry& e = undoStack[static_cast<std::size_t>(undoCount)];
    const Move& m = e.move;
    const int col = m.colour;
    key = e.key;
    enPassantFile = e.savedEnPassantFile;
    castlingRights[col] = e.savedCastlingRights;
    castlingRights[1 - col] = e.savedOpponentCastlingRights;
    sideToMove = static_cast<std::int8_t>(col);
    if (e.nullMove) return;

    toggleSquare(col, pieces[m.to], m.to);
    toggleSquare(col, m.piece, m.from);
    if (m.targetColour != EMPTY) toggleSquare(m.targetColour, m.capturedPiece, m.to);
    colours[m.from] = static_cast<std::int8_t>(col);
    pieces[m.from] = m.piece;
    colours[m.to] = m.targetColour;
    pieces[m.to] = m.capturedPiece;
    if (m.piece == KING) {
        kingSquare[col] = m.from;
    } else if (m.isEnPassant()) {
        const int victim = makeSquare(fileOf(m.to), rankOf(m.from));
        colours[victim] = static_cast<std::int8_t>(1 - col);
        pieces[victim] = PAWN;
        toggleSquare(1 - col, PAWN, victim);
    }
    if (m.castle) takeBackRookForCastling(col, m.castle);
}

}  // namespace tarn
