/*
 * Keeps a position as 64 FEN letters that edit commands change in place. The constructor fills
 * them from a board, apply changes one square, the whole board or the current colour, and fen
 * turns the result into text. The board itself is only read.
 */
#include "shell/xboard_edit.h"

#include "board/board.h"
#include "board/fen.h"
#include "shell/notation.h"
#include "text/words.h"

namespace tarn {

namespace {

// Indexed by the board's piece numbers, so the order must follow that numbering.
constexpr std::string_view PIECE_LETTERS = "PNBRQK";

// The FEN letter of a piece letter for a colour: upper case for white.
char fenLetter(char pieceLetter, bool white) {
    return white ? pieceLetter : static_cast<char>(pieceLetter - 'A' + 'a');
}

}  // namespace

EditedPosition::EditedPosition(const Board& board) {
    for (int square = 0; square < 64; ++square) {
        const int colour = board.colours[square];
        if (colour == EMPTY) {
            letters_[static_cast<std::size_t>(square)] = '.';
            continue;
        }
        const char letter = PIECE_LETTERS[static_cast<std::size_t>(board.pieces[square])];
        letters_[static_cast<std::size_t>(square)] = fenLetter(letter, colour == WHITE);
    }
}

bool EditedPosition::apply(std::string_view command) {
    std::size_t position = 0;
    const std::string_view word = scanWord(command, position);
    // A second word refuses the line; every refusal comes before any write, so a refused command
    // leaves the position unchanged.
    if (!scanWord(command, position).empty()) return false;
    if (word == "c") {
        placingWhite_ = !placingWhite_;
        return true;
    }
    if (word == "#") {
        letters_.fill('.');
        return true;
    }
    if (word.size() != 3) return false;
    const int square = squareOfName(word.substr(1));
    if (square < 0) return false;
    char& letter = letters_[static_cast<std::size_t>(square)];
    if (word[0] == 'x') {
        letter = '.';
        return true;
    }
    // Capitals only: "Ne4" places a knight, "ne4" is refused.
    if (PIECE_LETTERS.find(word[0]) == std::string_view::npos) return false;
    letter = fenLetter(word[0], placingWhite_);
    return true;
}

std::string EditedPosition::fen(int sideToMove) const {
    std::string text = placementField(std::string_view(letters_.data(), letters_.size()));
    text += sideToMove == WHITE ? " w " : " b ";
    const auto at = [this](int square) { return letters_[static_cast<std::size_t>(square)]; };
    std::string castling;
    // Squares count from a1 = 0 along the ranks, so 4 and 7 are e1 and h1, 60 and 56 are e8 and
    // a8.
    if (at(4) == 'K' && at(7) == 'R') castling += 'K';
    if (at(4) == 'K' && at(0) == 'R') castling += 'Q';
    if (at(60) == 'k' && at(63) == 'r') castling += 'k';
    if (at(60) == 'k' && at(56) == 'r') castling += 'q';
    text += castling.empty() ? "-" : castling;
    return text + " - 0 1";
}

}  // namespace tarn
