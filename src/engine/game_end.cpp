#include "engine/game_end.h"

#include "board/checkmate.h"
#include "board/draw_rules.h"
#include "search/scores.h"

namespace tarn {

GameState gameStateAfter(const Board& board, const Move& result) {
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

}  // namespace tarn
