/*
 * Turns a move into standard algebraic notation and finds the legal move that a game text names.
 * Both directions work from the board's list of legal moves: writing compares the move with it to
 * tell the piece from its rivals, then plays the move briefly to see whether it checks or mates.
 * Reading tries coordinate notation first, then splits the text into parts and accepts a move only
 * when exactly one legal move fits them.
 */
#include "games/san.h"

#include "board/notation.h"

namespace tarn {

namespace {

// A letter's index is its piece code, so the order must match the piece constants; the comparisons
// with PAWN and KING in splitSan depend on it too.
constexpr std::string_view PIECE_LETTERS = "PNBRQK";

char pieceLetter(int piece) {
    return PIECE_LETTERS[static_cast<std::size_t>(piece)];
}

// The piece code of an upper-case letter N, B, R, Q or K (P for a pawn), or -1.
int pieceOfLetter(char letter) {
    const auto at = PIECE_LETTERS.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// "Nbd2" rather than "Nd2" when another knight could go to d2: the file when it
// tells them apart, else the rank, else both.
std::string disambiguation(const MoveList& legal, const Move& move) {
    bool rival = false;
    bool sameFile = false;
    bool sameRank = false;
    for (const Move& other : legal) {
        if (other.piece != move.piece || other.to != move.to || other.from == move.from) continue;
        rival = true;
        sameFile = sameFile || fileOf(other.from) == fileOf(move.from);
        sameRank = sameRank || rankOf(other.from) == rankOf(move.from);
    }
    // The flags cover all rivals together: rooks on a1 and a5 that can both go to a3 share a file
    // but not a rank, so the result is "1" or "5".
    if (!rival) return "";
    const std::string from = squareName(move.from);
    if (!sameFile) return from.substr(0, 1);
    if (!sameRank) return from.substr(1, 1);
    return from;
}

// The move's text without check marks.
std::string sanWithoutCheck(const MoveList& legal, const Move& move) {
    if (move.castle != 0) return fileOf(move.to) > fileOf(move.from) ? "O-O" : "O-O-O";
    std::string text;
    if (move.piece == PAWN) {
        if (move.isCapture) text += static_cast<char>('a' + fileOf(move.from));
    } else {
        text += pieceLetter(move.piece);
        text += disambiguation(legal, move);
    }
    if (move.isCapture) text += 'x';
    text += squareName(move.to);
    if (move.isPromotion) {
        text += '=';
        text += pieceLetter(move.promotionPiece);
    }
    return text;
}

// What a SAN text says about its move; -1 where it says nothing.
struct SanParts {
    int piece = PAWN;
    int fromFile = -1;
    int fromRank = -1;
    int to = -1;
    int promotion = -1;
    int castleFile = -1;  // 6 for O-O, 2 for O-O-O
};

bool isFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool isRankDigit(char c) {
    return c >= '1' && c <= '8';
}

// The text without trailing check marks and annotations.
std::string_view withoutMarks(std::string_view text) {
    while (!text.empty() && std::string_view("+#!?").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

// Peels the text from both ends: "Nbxd2" loses the N, then d2, then the x, and the b that is left
// becomes fromFile 1. Whatever cannot be placed makes the whole text invalid.
std::optional<SanParts> splitSan(std::string_view text) {
    SanParts parts;
    if (text == "O-O" || text == "0-0") parts.castleFile = 6;
    if (text == "O-O-O" || text == "0-0-0") parts.castleFile = 2;
    if (parts.castleFile >= 0) return parts;
    if (text.empty()) return std::nullopt;
    // Letters match in upper case only, so "bxc3" stays a pawn move from the b-file while "Bxc3"
    // is a bishop's.
    if (const int piece = pieceOfLetter(text.front()); piece > PAWN) {
        parts.piece = piece;
        text.remove_prefix(1);
    }
    // A promotion at the end: "=Q", or "Q" straight after the square.
    if (text.size() >= 2 && pieceOfLetter(text.back()) > PAWN &&
        pieceOfLetter(text.back()) < KING) {
        parts.promotion = pieceOfLetter(text.back());
        text.remove_suffix(1);
        // The size test above leaves at least one character here, so back() is valid.
        if (text.back() == '=') text.remove_suffix(1);
    }
    if (text.size() < 2 || !isFileLetter(text[text.size() - 2]) || !isRankDigit(text.back())) {
        return std::nullopt;
    }
    parts.to = makeSquare(text[text.size() - 2] - 'a', text.back() - '1');
    text.remove_suffix(2);
    if (!text.empty() && (text.back() == 'x' || text.back() == '-')) text.remove_suffix(1);
    for (const char c : text) {
        if (isFileLetter(c) && parts.fromFile < 0) {
            parts.fromFile = c - 'a';
        } else if (isRankDigit(c) && parts.fromRank < 0) {
            parts.fromRank = c - '1';
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

bool fits(const SanParts& parts, const Move& move) {
    if (parts.castleFile >= 0) return move.castle != 0 && fileOf(move.to) == parts.castleFile;
    if (move.castle != 0 && parts.piece != KING) return false;
    if (move.piece != parts.piece || move.to != parts.to) return false;
    if (parts.fromFile >= 0 && fileOf(move.from) != parts.fromFile) return false;
    if (parts.fromRank >= 0 && rankOf(move.from) != parts.fromRank) return false;
    // Without a promotion letter a queen is meant, so "e8" fits one of the promotions on that
    // square and not all of them.
    if (move.isPromotion)
        return move.promotionPiece == (parts.promotion < 0 ? QUEEN : parts.promotion);
    return parts.promotion < 0;
}

}  // namespace

std::string moveToSan(Board& board, const Move& move) {
    // Listed before the move is played, because disambiguation needs the rivals in the position
    // the move starts from.
    const MoveList legal = board.generateMoves();
    std::string text = sanWithoutCheck(legal, move);
    board.makeMove(move);
    const int side = board.sideToMove;
    // The side to move is now the opponent. Having no reply while in check is mate; stalemate
    // leaves the king unattacked and gets no mark.
    if (board.isAttacked(board.kingSquare[side], side))
        text += board.generateMoves().empty() ? '#' : '+';
    board.unmakeMove();
    return text;
}

std::optional<Move> parseGameMove(Board& board, std::string_view text) {
    if (const Move move =
            parseMove(board, text, PromotionLetters::EITHER_CASE, MoveTextForm::WHOLE);
        !move.isEmpty())
        return move;
    const MoveList legal = board.generateMoves();
    const auto parts = splitSan(withoutMarks(text));
    if (!parts) return std::nullopt;
    std::optional<Move> found;
    for (const Move& move : legal) {
        if (!fits(*parts, move)) continue;
        // A second fit makes the text ambiguous, as "Nd2" is when two knights can go there, so
        // neither is chosen.
        if (found) return std::nullopt;
        found = move;
    }
    return found;
}

}  // namespace tarn
