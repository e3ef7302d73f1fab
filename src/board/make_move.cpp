#include "board/board.h"

namespace tarn {

namespace {

struct RookMove {
    int from;
    int to;
};

// The rook's part of a castling, by colour and castle code (1 short, 2 long).
constexpr RookMove castlingRook(int colour, int castle) {
    const int base = colour == WHITE ? 0 : 56;
    return castle == CASTLE_KING_SIDE ? RookMove{base + 7, base + 5} : RookMove{base, base + 3};
}

// The right that a rook on this corner stands for, and its owner; 0 off the corners.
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

constexpr int cornerOwner(int square) {
    return square < 8 ? WHITE : BLACK;
}

constexpr int homeSquareOfKing(int colour) {
    return colour == WHITE ? 4 : 60;
}

}  // namespace

// Doubles the undo stack when every entry is in use.
bool Board::undoStackFull() const {
    return static_cast<std::size_t>(undoCount) == undoStack.size();
}

void Board::growUndoStack() {
    undoStack.resize(undoStack.size() * 2);
}

// Sets one colour's rights, keeping the key in step.
void Board::changeCastlingRights(int colour, int rights) {
    key ^= castlingKey[castlingRights[colour]][colour] ^ castlingKey[rights][colour];
    castlingRights[colour] = static_cast<std::int8_t>(rights);
}

void Board::moveRookForCastling(int colour, int castle) {
    const RookMove rook = castlingRook(colour, castle);
    colours[rook.from] = EMPTY;
    colours[rook.to] = static_cast<std::int8_t>(colour);
    pieces[rook.to] = ROOK;
    key ^= pieceKey[ROOK][colour][rook.from] ^ pieceKey[ROOK][colour][rook.to];
}

void Board::takeBackRookForCastling(int colour, int castle) {
    const RookMove rook = castlingRook(colour, castle);
    colours[rook.from] = static_cast<std::int8_t>(colour);
    pieces[rook.from] = ROOK;
    colours[rook.to] = EMPTY;
}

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
    const int col = m.colour;
    const int opponent = 1 - col;
    UndoEntry& e = undoStack[static_cast<std::size_t>(undoCount)];
    e.move = m;
    e.savedCastlingRights = castlingRights[col];
    e.savedOpponentCastlingRights = castlingRights[opponent];
    e.key = key;
    e.savedEnPassantFile = enPassantFile;
    e.nullMove = 0;
    e.irreversible = 0;
    key ^= enPassantKey[enPassantKeyIndex(enPassantFile)];
    enPassantFile = NO_EN_PASSANT;

    const int captured = colours[m.to];
    if (captured != EMPTY) key ^= pieceKey[pieces[m.to]][captured][m.to];
    const int placed = m.isPromotion ? m.promotionPiece : m.piece;
    key ^= pieceKey[m.piece][col][m.from] ^ pieceKey[placed][col][m.to];
    colours[m.from] = EMPTY;
    colours[m.to] = static_cast<std::int8_t>(col);
    pieces[m.to] = static_cast<std::int8_t>(placed);

    if (m.piece == KING) {
        kingSquare[col] = m.to;
    } else if (m.piece == PAWN) {
        e.irreversible = 1;
        const int distance = m.to > m.from ? m.to - m.from : m.from - m.to;
        if (distance == 16) enPassantFile = static_cast<std::int8_t>(fileOf(m.from));
        if (m.isCapture && m.targetColour == EMPTY) {
            const int victim = makeSquare(fileOf(m.to), rankOf(m.from));
            colours[victim] = EMPTY;
            key ^= pieceKey[PAWN][opponent][victim];
        }
    }
    key ^= enPassantKey[enPassantKeyIndex(enPassantFile)];

    if (m.castle) {
        e.irreversible = 1;
        moveRookForCastling(col, m.castle);
        changeCastlingRights(col, 0);
    } else if (m.piece == KING && m.from == homeSquareOfKing(col)) {
        changeCastlingRights(col, 0);
    } else if (m.piece == ROOK && cornerRight(m.from) && cornerOwner(m.from) == col) {
        changeCastlingRights(col, castlingRights[col] & ~cornerRight(m.from));
    }
    // A rook taken on its corner takes its owner's right with it.
    if (captured != EMPTY && cornerRight(m.to)) {
        const int owner = cornerOwner(m.to);
        changeCastlingRights(owner, castlingRights[owner] & ~cornerRight(m.to));
    }

    sideToMove = static_cast<std::int8_t>(opponent);
    key ^= whiteToMoveKey;
    ++undoCount;
}

void Board::makeNullMove() {
    if (undoStackFull()) growUndoStack();
    const int s = sideToMove;
    UndoEntry& e = undoStack[static_cast<std::size_t>(undoCount)];
    e.move = Move{};
    e.move.colour = static_cast<std::int8_t>(s);
    e.savedCastlingRights = castlingRights[s];
    e.savedOpponentCastlingRights = castlingRights[1 - s];
    e.key = key;
    e.savedEnPassantFile = enPassantFile;
    e.nullMove = 1;
    e.irreversible = 1;
    key ^= enPassantKey[enPassantKeyIndex(enPassantFile)] ^ enPassantKey[8] ^ whiteToMoveKey;
    enPassantFile = NO_EN_PASSANT;
    sideToMove = static_cast<std::int8_t>(1 - s);
    ++undoCount;
}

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

    colours[m.from] = static_cast<std::int8_t>(col);
    pieces[m.from] = m.piece;
    colours[m.to] = m.targetColour;
    pieces[m.to] = m.capturedPiece;
    if (m.piece == KING) {
        kingSquare[col] = m.from;
    } else if (m.piece == PAWN && m.isCapture && m.targetColour == EMPTY) {
        const int victim = makeSquare(fileOf(m.to), rankOf(m.from));
        colours[victim] = static_cast<std::int8_t>(1 - col);
        pieces[victim] = PAWN;
    }
    if (m.castle) takeBackRookForCastling(col, m.castle);
}

}  // namespace tarn
