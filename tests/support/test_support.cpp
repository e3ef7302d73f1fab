/*
 * Builds boards from FEN and move text, walks random games and move trees, and turns boards, text
 * and shell commands into values a test can compare. The board builders all go through setUp, and
 * boardAfter finds its moves by their coordinate text with findMove. A bad FEN or an unknown move
 * is reported to the running GoogleTest test, not to the caller, which still gets a value back.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"

namespace tarn::test {

void setUp(Board& board, std::string_view fen) {
    const auto error = setFromFen(board, fen);
    ASSERT_FALSE(error.has_value()) << fen << ": " << *error;
}

std::unique_ptr<Board> boardFromFen(std::string_view fen) {
    auto board = std::make_unique<Board>();
    // ASSERT macros need a function that returns void, hence the check in setUp. It ends setUp
    // alone, so a board is returned even after a rejected FEN.
    setUp(*board, fen);
    return board;
}

std::unique_ptr<Board> boardAfter(std::string_view fen, std::string_view moves) {
    auto board = boardFromFen(fen);
    std::istringstream in{std::string(moves)};
    for (std::string text; in >> text;) {
        if (text == "null") {
            board->makeNullMove();
        } else {
            // The moves are generated anew for the position reached so far. In "e2e4 null d2d4"
            // White moves twice, since the null move passes Black's turn.
            board->makeMove(findMove(board->generateMoves(), text));
        }
    }
    return board;
}

std::vector<std::string> moveTexts(const MoveList& list) {
    std::vector<std::string> texts;
    for (const Move& move : list) texts.push_back(moveToText(move));
    return texts;
}

Move findMove(const MoveList& list, std::string_view text) {
    for (const Move& move : list) {
        if (moveToText(move) == text) return move;
    }
    ADD_FAILURE() << "no move " << text;
    return Move{};
}

Move knightMove(int from, int to) {
    Move move;
    move.from = static_cast<std::int8_t>(from);
    move.to = static_cast<std::int8_t>(to);
    move.piece = KNIGHT;
    return move;
}

void walkRandomGames(std::mt19937& random, int games, int plies, const RandomGameHooks& hooks) {
    for (int game = 0; game < games; ++game) {
        Board board;
        for (int ply = 0; ply < plies; ++ply) {
            if (hooks.position) hooks.position(board);
            // A failed ASSERT inside a hook leaves only the hook, so the walk has to ask for it
            // here.
            if (::testing::Test::HasFatalFailure()) return;
            const MoveList list = board.generateMoves();
            if (list.empty()) break;
            const Move& chosen =
                list[static_cast<int>(random() % static_cast<unsigned>(list.count))];
            if (hooks.chosen) hooks.chosen(chosen);
            board.makeMove(chosen);
        }
        if (hooks.gameEnd) hooks.gameEnd(board);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

std::string describe(const Board& board) {
    std::string text;
    for (int square = 0; square < 64; ++square) {
        const int colour = board.colours[square];
        if (colour == EMPTY) {
            text += '.';
        } else {
            // The letters are indexed by piece code, so their order must follow the codes from 0
            // up.
            text += (colour == WHITE ? "PNBRQK" : "pnbrqk")[board.pieces[square]];
        }
    }
    for (const int value :
         {int{board.kingSquare[WHITE]}, int{board.kingSquare[BLACK]}, int{board.sideToMove},
          int{board.castlingRights[WHITE]}, int{board.castlingRights[BLACK]},
          int{board.enPassantFile}, int{board.undoCount}}) {
        text += ' ' + std::to_string(value);
    }
    return text + ' ' + std::to_string(board.positionKey());
}

// Visits a node before its children, so visit must leave the board as it found it. From the
// initial position depth 2 gives 1 + 20 + 400 = 421 visits.
void walkTree(Board& board, int depth, const std::function<void(Board&)>& visit) {
    visit(board);
    if (depth == 0) return;
    for (const Move& move : board.generateMoves()) {
        board.makeMove(move);
        walkTree(board, depth - 1, visit);
        board.unmakeMove();
    }
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Only standard output is captured; a command that wants its error messages in the result adds
// 2>&1. The pipe is read to its end before pclose collects the status.
CommandRun runCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {"", -1};
    std::string output;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace tarn::test
