#include "eval/evaluation_frame.h"

#include "eval/evaluation.h"

namespace tarn {

namespace {

// Opponent's non-pawn material at or below which a side plays the endgame.
constexpr std::int32_t ENDGAME_MATERIAL = 1000;
// Fewer plies than this since the initial position is the opening.
constexpr std::int32_t OPENING_PLIES = 20;

// A frame over the board with every per-call array reset.
EvaluationFrame emptyFrame(const Board& board, const Evaluation& evaluation) {
    EvaluationFrame frame{board,
                          evaluation.parameters,
                          evaluation.isolatedPawnByFile,
                          {7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
                          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                          {0, 0},
                          {0, 0},
                          0,
                          0,
                          0,
                          {false, false},
                          board.undoCount < OPENING_PLIES};
    return frame;
}

// Materials, rear-pawn ranks, the occupied and pawn squares and the endgame conditions, from
// the board's square sets.
void countMaterial(EvaluationFrame& frame, const std::int32_t* pieceValues) {
    const Board& board = frame.board;
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        for (int piece = KNIGHT; piece <= KING; ++piece)
            frame.pieceMaterial[colour] +=
                countOf(board.pieceSets[colour][piece]) * pieceValues[piece];
        frame.pawnMaterial[colour] = countOf(board.pieceSets[colour][PAWN]) * pieceValues[PAWN];
        frame.pawns |= board.pieceSets[colour][PAWN];
    }
    for (int file = 0; file < 8; ++file) {
        const SquareSet white = board.pieceSets[WHITE][PAWN] & (FILE_A << file);
        const SquareSet black = board.pieceSets[BLACK][PAWN] & (FILE_A << file);
        if (white != 0) frame.whiteRearPawnRank[file + 1] = rankOf(std::countr_zero(white));
        if (black != 0) frame.blackRearPawnRank[file + 1] = rankOf(63 - std::countl_zero(black));
    }
    frame.occupied = board.occupied();
    frame.endgame[WHITE] = frame.pieceMaterial[BLACK] <= ENDGAME_MATERIAL;
    frame.endgame[BLACK] = frame.pieceMaterial[WHITE] <= ENDGAME_MATERIAL;
}

// The pinned pieces of one colour: along each line from its king that holds an enemy
// slider of the line's kind, the first piece met when it is its own and the second is such
// a slider.
SquareSet pinnedPieces(const EvaluationFrame& frame, int colour) {
    const int king = frame.board.kingSquare[colour];
    const SquareSet* enemy = frame.board.pieceSets[1 - colour];
    SquareSet pinned = 0;
    for (int direction = 0; direction < 8; ++direction) {
        const SquareSet pinners =
            enemy[QUEEN] | (isDiagonal(direction) ? enemy[BISHOP] : enemy[ROOK]);
        const SquareSet ray = RAY[direction][king];
        if ((ray & pinners) == 0) continue;
        const SquareSet onRay = ray & frame.occupied;
        const int first = nearestOnRay(onRay, direction);
        if ((bitOf(first) & frame.board.colourSets[colour]) == 0) continue;
        const SquareSet beyond = onRay & RAY[direction][first];
        if (beyond != 0 && (bitOf(nearestOnRay(beyond, direction)) & pinners) != 0)
            pinned |= bitOf(first);
    }
    return pinned;
}

}  // namespace

EvaluationFrame makeFrame(const Board& board, const Evaluation& evaluation) {
    EvaluationFrame frame = emptyFrame(board, evaluation);
    countMaterial(frame, evaluation.pieceValues);
    frame.pinned = pinnedPieces(frame, WHITE) | pinnedPieces(frame, BLACK);
    return frame;
}

}  // namespace tarn
