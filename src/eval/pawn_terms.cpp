#include "eval/pawn_terms.h"

namespace tarn {

namespace {

// Written for White, rank 1 first.
constexpr std::int32_t PAWN_TABLE[64] = {
    0, 0,  0,  0,   0,   0,   0,   0,    //
    0, 0,  0,  -40, -40, 0,   0,   0,    //
    1, 2,  3,  -10, -10, 3,   2,   1,    //
    2, 4,  6,  8,   8,   6,   4,   2,    //
    3, 6,  9,  20,  20,  -10, -10, -10,  //
    4, 8,  12, 18,  18,  -10, 20,  -10,  //
    5, 10, 15, 16,  16,  20,  -10, 20,   //
    0, 0,  0,  0,   0,   0,   0,   0,    //
};

// Term of a white pawn.
std::int32_t whitePawnTerm(const EvaluationFrame& frame, int file, int rank) {
    const EvaluationParameters& w = frame.weights;
    std::int32_t term = PAWN_TABLE[makeSquare(file, rank)];
    if (rank > frame.whiteRear(file)) term += w.doubledPawn;
    const int left = frame.whiteRear(file - 1);
    const int right = frame.whiteRear(file + 1);
    if (left == 7 && right == 7) {
        term += frame.isolatedPawnByFile[file];
    } else if (rank < left && rank < right) {
        term += w.backwardPawn;
    }
    if (frame.blackRear(file - 1) <= rank && frame.blackRear(file) <= rank &&
        frame.blackRear(file + 1) <= rank) {
        term += rank * w.passedPawnRank;
        if ((RAY[NORTH][makeSquare(file, rank)] & frame.occupied) == 0)
            term += w.passedPawnFreePath;
    }
    return term;
}

// Term of a black pawn; Black has no isolated-pawn term.
std::int32_t blackPawnTerm(const EvaluationFrame& frame, int file, int rank) {
    const EvaluationParameters& w = frame.weights;
    std::int32_t term = PAWN_TABLE[squareFlip(makeSquare(file, rank))];
    if (rank < frame.blackRear(file)) term += w.doubledPawn;
    if (rank > frame.blackRear(file - 1) && rank > frame.blackRear(file + 1))
        term += w.backwardPawn;
    if (rank <= frame.whiteRear(file - 1) && rank <= frame.whiteRear(file) &&
        rank <= frame.whiteRear(file + 1)) {
        term += (7 - rank) * w.passedPawnRank;
        if ((RAY[SOUTH][makeSquare(file, rank)] & frame.occupied) == 0)
            term += w.passedPawnFreePath;
    }
    return term;
}

}  // namespace

std::int32_t pawnTerm(const EvaluationFrame& frame, int square) {
    if (frame.board.colours[square] == WHITE)
        return whitePawnTerm(frame, fileOf(square), rankOf(square));
    return blackPawnTerm(frame, fileOf(square), rankOf(square));
}

}  // namespace tarn
