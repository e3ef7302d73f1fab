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
                          {},
                          {0, 0},
                          0,
                          0,
                          {false, false},
                          board.undoCount < OPENING_PLIES};
    return frame;
}

// Materials, rear-pawn ranks and the endgame conditions.
void countMaterial(EvaluationFrame& frame, const std::int32_t* pieceValues) {
    const Board& board = frame.board;
    // Sorted without a branch per square: empty squares land in the spare colour row.
    SquareSet sets[4][8] = {};
    int counts[4][8] = {};
    for (int square = 0; square < 64; ++square) {
        const int colour = board.colours[square] & 3;
        const int piece = board.pieces[square] & 7;
        sets[colour][piece] |= bitOf(square);
        ++counts[colour][piece];
    }
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            frame.byKind[colour][piece] = sets[colour][piece];
            frame.byColour[colour] |= sets[colour][piece];
            if (piece != PAWN)
                frame.pieceMaterial[colour] += counts[colour][piece] * pieceValues[piece];
        }
        frame.pawnMaterial[colour] = counts[colour][PAWN] * pieceValues[PAWN];
        frame.pawns |= sets[colour][PAWN];
    }
    for (int file = 0; file < 8; ++file) {
        const SquareSet white = sets[WHITE][PAWN] & (FILE_A << file);
        const SquareSet black = sets[BLACK][PAWN] & (FILE_A << file);
        if (white != 0) frame.whiteRearPawnRank[file + 1] = rankOf(std::countr_zero(white));
        if (black != 0) frame.blackRearPawnRank[file + 1] = rankOf(63 - std::countl_zero(black));
    }
    frame.occupied = frame.byColour[WHITE] | frame.byColour[BLACK];
    frame.endgame[WHITE] = frame.pieceMaterial[BLACK] <= ENDGAME_MATERIAL;
    frame.endgame[BLACK] = frame.pieceMaterial[WHITE] <= ENDGAME_MATERIAL;
}

}  // namespace

EvaluationFrame makeFrame(const Board& board, const Evaluation& evaluation) {
    EvaluationFrame frame = emptyFrame(board, evaluation);
    countMaterial(frame, evaluation.pieceValues);
    return frame;
}

}  // namespace tarn
