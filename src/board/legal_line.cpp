#include "board/legal_line.h"

namespace tarn {

namespace {

// The generated move that `move` names, or nullptr when none does.
const Move* findLegal(const MoveList& legal, const Move& move) {
    for (const Move& candidate : legal)
        if (namesSameMove(candidate, move)) return &candidate;
    return nullptr;
}

}  // namespace

std::optional<Move> findLegalMove(const Board& board, const Move& move) {
    const MoveList legal = board.generateMoves();
    if (const Move* found = findLegal(legal, move)) return *found;
    return std::nullopt;
}

bool isLegalMove(const Board& board, const Move& move) {
    return findLegalMove(board, move).has_value();
}

Move legalOrFirstMove(const Board& board, const Move& move) {
    const MoveList legal = board.generateMoves();
    if (findLegal(legal, move) != nullptr) return move;
    return legal.empty() ? Move{} : legal[0];
}

int legalPrefix(const Board& board, std::span<const Move> line) {
    // A copy to walk the line on, so the caller's board stays as it is.
    Board walk = board;
    int length = 0;
    for (const Move& move : line) {
        const MoveList legal = walk.generateMoves();
        const Move* played = findLegal(legal, move);
        if (played == nullptr) break;
        walk.makeMove(*played);
        ++length;
    }
    return length;
}

}  // namespace tarn
