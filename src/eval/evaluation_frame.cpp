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
    const PrecalculatedMoveGeneration& tables = moveTables();
    EvaluationFrame frame{
        board,
        evaluation.parameters,
        evaluation.isolatedPawnByFile,
        {&tables.northRay, &tables.northEastRay, &tables.eastRay, &tables.southEastRay,
         &tables.southRay, &tables.southWestRay, &tables.westRay, &tables.northWestRay},
        tables.kingTargets,
        tables.knightTargets,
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
    for (int square = 0; square < 64; ++square) {
        const int colour = board.colours[square];
        if (colour == EMPTY) continue;
        const int piece = board.pieces[square];
        frame.byKind[colour][piece] |= bitOf(square);
        if (piece != PAWN) {
            frame.pieceMaterial[colour] += pieceValues[piece];
            continue;
        }
        frame.pawnMaterial[colour] += pieceValues[PAWN];
        std::int32_t& rear = colour == WHITE ? frame.whiteRearPawnRank[fileOf(square) + 1]
                                             : frame.blackRearPawnRank[fileOf(square) + 1];
        const int rank = rankOf(square);
        if (colour == WHITE ? rank < rear : rank > rear) rear = rank;
    }
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        for (const SquareSet kind : frame.byKind[colour]) frame.byColour[colour] |= kind;
        frame.pawns |= frame.byKind[colour][PAWN];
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
