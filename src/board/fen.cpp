#include "board/fen.h"

#include <vector>

#include "board/board.h"
#include "text/words.h"

namespace tarn {

namespace {

// The position a FEN describes, checked before any of it reaches the board.
struct FenPosition {
    std::int8_t pieces[64];
    std::int8_t colours[64];
    int kingSquare[2] = {-1, -1};
    int sideToMove = WHITE;
    int castlingRights[2] = {0, 0};
    int enPassantFile = NO_EN_PASSANT;
};

using Error = std::optional<std::string>;

// Piece code of a FEN letter (either case), or -1.
int pieceOfLetter(char letter) {
    switch (letter | 0x20) {
        case 'p':
            return PAWN;
        case 'n':
            return KNIGHT;
        case 'b':
            return BISHOP;
        case 'r':
            return ROOK;
        case 'q':
            return QUEEN;
        case 'k':
            return KING;
        default:
            return -1;
    }
}

// One rank of the placement, from the a-file to the h-file.
Error readRank(FenPosition& position, std::string_view text, int rank) {
    const std::string rankName = "rank " + std::to_string(rank + 1);
    int file = 0;
    for (const char c : text) {
        if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) break;
            continue;
        }
        const int piece = pieceOfLetter(c);
        if (piece < 0) return "unknown letter '" + std::string(1, c) + "' in the placement";
        if (file >= 8) {
            file = 9;
            break;
        }
        const int colour = (c >= 'a') ? BLACK : WHITE;
        const int square = makeSquare(file, rank);
        if (piece == PAWN && (rank == 0 || rank == 7)) return "pawn on " + rankName;
        if (piece == KING) {
            if (position.kingSquare[colour] >= 0) return "more than one king of a colour";
            position.kingSquare[colour] = square;
        }
        position.pieces[square] = static_cast<std::int8_t>(piece);
        position.colours[square] = static_cast<std::int8_t>(colour);
        ++file;
    }
    if (file != 8) return rankName + " does not hold 8 files";
    return std::nullopt;
}

// No colour may hold more than a game can give it: 8 pawns, and no more pieces beyond the
// starting set than pawns it has lost to promotion. This also bounds the number of moves.
Error checkMaterial(const FenPosition& position) {
    constexpr int startingCount[6] = {8, 2, 2, 2, 1, 1};
    for (const int colour : {WHITE, BLACK}) {
        int count[6] = {};
        for (int square = 0; square < 64; ++square) {
            if (position.colours[square] == colour) ++count[position.pieces[square]];
        }
        int promoted = 0;
        for (int piece = KNIGHT; piece <= QUEEN; ++piece) {
            if (count[piece] > startingCount[piece])
                promoted += count[piece] - startingCount[piece];
        }
        if (count[PAWN] > 8) return "more than 8 pawns of a colour";
        if (promoted > 8 - count[PAWN]) return "more promoted pieces than missing pawns";
    }
    return std::nullopt;
}

// The eight ranks from the eighth down, separated by slashes; one king of each colour.
Error readPlacement(FenPosition& position, std::string_view text) {
    for (int square = 0; square < 64; ++square) {
        position.pieces[square] = PAWN;
        position.colours[square] = EMPTY;
    }
    int rank = 7;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view rankText = text.substr(start, slash - start);
        if (rank < 0) return "more than 8 ranks";
        if (const Error error = readRank(position, rankText, rank)) return error;
        --rank;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (rank != -1) return "fewer than 8 ranks";
    if (position.kingSquare[WHITE] < 0) return "no white king";
    if (position.kingSquare[BLACK] < 0) return "no black king";
    return checkMaterial(position);
}

// "w" or "b".
Error readSide(FenPosition& position, std::string_view text) {
    if (text == "w") {
        position.sideToMove = WHITE;
    } else if (text == "b") {
        position.sideToMove = BLACK;
    } else {
        return "side to move must be w or b";
    }
    return std::nullopt;
}

// "-" or the letters K, Q, k, q, each at most once.
Error readCastling(FenPosition& position, std::string_view text) {
    if (text == "-") return std::nullopt;
    for (const char c : text) {
        const int colour = c >= 'a' ? BLACK : WHITE;
        int right = 0;
        if ((c | 0x20) == 'k') right = CASTLE_KING_SIDE;
        if ((c | 0x20) == 'q') right = CASTLE_QUEEN_SIDE;
        if (right == 0) return "bad castling field";
        if (position.castlingRights[colour] & right) return "repeated letter in the castling field";
        position.castlingRights[colour] |= right;
    }
    return std::nullopt;
}

// The en-passant square must lie behind a pawn of the side that just moved two squares.
Error readEnPassant(FenPosition& position, std::string_view text) {
    if (text == "-") return std::nullopt;
    const char expectedRank = position.sideToMove == WHITE ? '6' : '3';
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] != expectedRank) {
        return "bad en-passant field";
    }
    const int file = text[0] - 'a';
    const int mover = 1 - position.sideToMove;
    const int forward = mover == WHITE ? 8 : -8;
    const int passed = makeSquare(file, text[1] - '1');
    const int pawn = passed + forward;
    if (position.colours[passed] != EMPTY || position.colours[passed - forward] != EMPTY ||
        position.colours[pawn] != mover || position.pieces[pawn] != PAWN) {
        return "en-passant field without a pawn that just advanced two squares";
    }
    position.enPassantFile = file;
    return std::nullopt;
}

// A move clock: digits only; the value is not used.
Error readClock(std::string_view text) {
    if (text.size() > 9) return "bad move clock";
    for (const char c : text) {
        if (c < '0' || c > '9') return "bad move clock";
    }
    return std::nullopt;
}

// All fields, in their order; the clocks may be left out.
Error readFen(FenPosition& position, std::string_view fen) {
    const std::vector<std::string_view> fields = splitWords(fen);
    if (fields.size() < 4) return "a FEN needs placement, side, castling and en-passant fields";
    if (fields.size() > 6) return "extra fields after the move clocks";
    if (Error error = readPlacement(position, fields[0])) return error;
    if (Error error = readSide(position, fields[1])) return error;
    if (Error error = readCastling(position, fields[2])) return error;
    if (Error error = readEnPassant(position, fields[3])) return error;
    for (std::size_t i = 4; i < fields.size(); ++i) {
        if (Error error = readClock(fields[i])) return error;
    }
    return std::nullopt;
}

// Writes a checked position onto the board as the start of a game.
void apply(Board& board, const FenPosition& position) {
    for (int square = 0; square < 64; ++square) {
        board.pieces[square] = position.pieces[square];
        board.colours[square] = position.colours[square];
    }
    for (const int colour : {WHITE, BLACK}) {
        board.kingSquare[colour] = static_cast<std::int8_t>(position.kingSquare[colour]);
        board.castlingRights[colour] = static_cast<std::int8_t>(position.castlingRights[colour]);
    }
    board.sideToMove = static_cast<std::int8_t>(position.sideToMove);
    board.enPassantFile = static_cast<std::int8_t>(position.enPassantFile);
    board.undoCount = 0;
    board.key = board.computeKey();
    board.setSquareSets();
}

}  // namespace

std::optional<std::string> setFromFen(Board& board, std::string_view fen) {
    FenPosition position;
    if (Error error = readFen(position, fen)) return error;
    // Checked on a scratch board so that a rejected FEN leaves the board alone.
    Board scratch = board;
    apply(scratch, position);
    const int waiting = 1 - position.sideToMove;
    if (scratch.isAttacked(scratch.kingSquare[waiting], waiting)) {
        return "the side not to move is in check";
    }
    apply(board, position);
    return std::nullopt;
}

std::string placementField(std::string_view squares) {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char letter = squares[static_cast<std::size_t>(rank * 8 + file)];
            if (letter == '.') {
                ++empty;
                continue;
            }
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += letter;
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 0) text += '/';
    }
    return text;
}

}  // namespace tarn
