/*
 * Walks the legal move tree recursively on one shared board, pairing every makeMove with an
 * unmakeMove before the next sibling is tried.
 */
#include "board/perft.h"

#include "board/board.h"

namespace tarn {

std::uint64_t perft(Board& board, int depth) {
    if (depth <= 0) return 1;
    const MoveList list = board.generateMoves();
    if (depth == 1) return static_cast<std::uint64_t>(list.count);
    std::uint64_t leaves = 0;
    for (const Move& move : list) {
        board.makeMove(move);
        leaves += perft(board, depth - 1);
        board.unmakeMove();
    }
    return leaves;
}

}  // namespace tarn
