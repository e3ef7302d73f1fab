#include "search/game_end.h"

#include "board/checkmate.h"
#include "search/game_state.h"
#include "search/search.h"

namespace tarn {

int repetitionCount(const Board& board) {
    if (board.undoCount == 0) return 0;
    const std::uint64_t key = board.undoStack[static_cast<std::size_t>(board.undoCount - 1)].key;
    int count = 0;
    for (int i = 0; i < board.undoCount; ++i) {
        if (board.undoStack[static_cast<std::size_t>(i)].key == key) ++count;
    }
    return count;
}

// Each undo entry holds the key of the position before its ply, so the
// earlier occurrences are the entries with the current key.
bool isThreefoldRepetition(const Board& board) {
    int occurrences = 1;
    for (int i = 0; i < board.undoCount; ++i)
        if (board.undoStack[static_cast<std::size_t>(i)].key == board.positionKey()) ++occurrences;
    return occurrences >= 3;
}

int gameStateAfter(const Board& board, const Move& result) {
    const bool blackToMove = board.sideToMove == BLACK;
    const int score = result.score;
    // quiescence scores a mate at any ply, so a root score of 10000 may stand for a
    // mate several moves deep or for lines where the mated side still has a move:
    // a mate is announced only when it is on the board. Otherwise -10000 is a
    // resignation and 10000 a mate to come, like any other mate score.
    if (score == -MATE_SCORE && board.generateMoves().empty())
        return blackToMove ? WHITE_MATES : BLACK_MATES;
    if (score == MATE_SCORE && checkmates(board, result))
        return blackToMove ? BLACK_MATES : WHITE_MATES;
    if (score <= -MATE_BOUND) return blackToMove ? BLACK_RESIGNS : WHITE_RESIGNS;
    if (result.from == result.to && score == 0) return STALEMATE;
    return repetitionCount(board) >= 3 ? DRAW_BY_REPETITION : GAME_GOES_ON;
}

std::string resultText(int gameState) {
    switch (gameState) {
        case DRAW_BY_REPETITION:
            return "1/2-1/2 {Draw by repetition}\n";
        case STALEMATE:
            return "1/2-1/2 {Stalemate}\n";
        case BLACK_RESIGNS:
            return "1-0 {Black resigns}\n";
        case WHITE_MATES:
            return "1-0 {White mates}\n";
        case WHITE_RESIGNS:
            return "0-1 {White resigns}\n";
        case BLACK_MATES:
            return "0-1 {Black mates}\n";
        default:
            return "";
    }
}

}  // namespace tarn
