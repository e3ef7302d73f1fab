// perft, divide and the move lists of a FEN.
#include <iostream>
#include <memory>

#include "board/board.h"
#include "board/fen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "commands.h"

namespace tarn::tool {

namespace {

// Deep enough for any perft worth waiting for.
constexpr int MAX_PERFT_DEPTH = 12;

// Sets the board up from the FEN argument; the message when it is malformed.
std::optional<std::string> readBoard(Board& board, const std::string& fen) {
    if (const auto error = setFromFen(board, fen)) return "bad FEN: " + *error;
    return std::nullopt;
}

// Runs `body` on the board of FEN and depth arguments, or fails with the reason.
template <typename Body>
int withFenAndDepth(const Arguments& args, Body body) {
    if (args.size() != 2) return fail("expected FEN DEPTH");
    auto board = std::make_unique<Board>();
    if (const auto error = readBoard(*board, args[0])) return fail(*error);
    const auto depth = readNumber(args[1], 0, MAX_PERFT_DEPTH);
    if (!depth) return fail("bad depth '" + args[1] + "' (0 to 12)");
    body(*board, *depth);
    return 0;
}

// Prints a list, one move per line with its fields as integers.
int printList(const Arguments& args, MoveList (Board::*generator)() const) {
    if (args.size() != 1) return fail("expected FEN");
    auto board = std::make_unique<Board>();
    if (const auto error = readBoard(*board, args[0])) return fail(*error);
    for (const Move& m : ((*board).*generator)()) {
        std::cout << moveToText(m) << ' ' << int{m.piece} << ' ' << int{m.capturedPiece} << ' '
                  << int{m.targetColour} << ' ' << int{m.isCapture} << ' ' << int{m.isPromotion}
                  << ' ' << int{m.promotionPiece} << ' ' << int{m.castle} << ' '
                  << int{m.givesCheck} << ' ' << static_cast<int>(m.orderMark) << '\n';
    }
    return 0;
}

}  // namespace

int perftCommand(const Arguments& args) {
    return withFenAndDepth(
        args, [](Board& board, int depth) { std::cout << perft(board, depth) << '\n'; });
}

int divideCommand(const Arguments& args) {
    return withFenAndDepth(args, [](Board& board, int depth) {
        std::uint64_t total = 0;
        if (depth == 0) {
            total = 1;
        } else {
            for (const Move& move : board.generateMoves()) {
                board.makeMove(move);
                const std::uint64_t leaves = perft(board, depth - 1);
                board.unmakeMove();
                std::cout << moveToText(move) << ": " << leaves << '\n';
                total += leaves;
            }
        }
        std::cout << total << '\n';
    });
}

int movesCommand(const Arguments& args) {
    return printList(args, &Board::generateMoves);
}

int capturesCommand(const Arguments& args) {
    return printList(args, &Board::generateCaptures);
}

}  // namespace tarn::tool
