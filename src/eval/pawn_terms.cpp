/*
 * Scores pawns from the rear-pawn ranks of their own and the neighbouring files, without searching
 * the board for other pawns. fillPawnStructure finds those ranks first, then sums the structure
 * terms of each side and records its passed pawns. The free-path bonus is kept apart because it
 * depends on all occupied squares, so a stored structure stays valid while pieces other than pawns
 * move. Terms are from the pawn owner's view: a good black pawn scores above zero too.
 */
#include "eval/pawn_terms.h"

#include "eval/extra_terms.h"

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

// Is the white pawn passed: no black pawn on its file or a neighbouring one stands ahead?
bool whitePassed(const EvaluationFrame& frame, int file, int rank) {
    // Black's rear pawn is its highest on the file, so if that one is not ahead, none is. Level
    // pawns do not stop each other: a white pawn on e5 (rank 4) is passed beside a black one on
    // d5, but not with one on d6 (rank 5). An empty file reads 0 and passes the test.
    return frame.blackRear(file - 1) <= rank && frame.blackRear(file) <= rank &&
           frame.blackRear(file + 1) <= rank;
}

bool blackPassed(const EvaluationFrame& frame, int file, int rank) {
    return rank <= frame.whiteRear(file - 1) && rank <= frame.whiteRear(file) &&
           rank <= frame.whiteRear(file + 1);
}

// Term of a white pawn but the free-path bonus.
std::int32_t whitePawnStructureTerm(const EvaluationFrame& frame, int file, int rank) {
    const EvaluationParameters& w = frame.weights;
    std::int32_t term = PAWN_TABLE[makeSquare(file, rank)];
    // The rear pawn itself goes free, so three pawns on a file cost two penalties.
    if (rank > frame.whiteRear(file)) term += w.doubledPawn;
    const int left = frame.whiteRear(file - 1);
    const int right = frame.whiteRear(file + 1);
    // Isolated and backward exclude each other here. With one neighbouring file empty, its 7
    // exceeds any pawn's rank and the other file decides: a pawn on d3 (rank 2) with no c-pawn and
    // the rear e-pawn on e4 (rank 3) is backward.
    if (left == 7 && right == 7) {
        term += frame.isolatedPawnByFile[file];
    } else if (rank < left && rank < right) {
        term += w.backwardPawn;
    }
    if (whitePassed(frame, file, rank))
        term += rank * w.passedPawnRank + passedAdvanceTerm(w, rank - 1);
    return term;
}

// Term of a black pawn but the free-path bonus. Black's isolated pawns count as backward,
// unless the extra term moves them a share of the way to White's isolated-pawn weight
// (all of it makes the pawn terms the same for both colours).
std::int32_t blackPawnStructureTerm(const EvaluationFrame& frame, int file, int rank) {
    const EvaluationParameters& w = frame.weights;
    std::int32_t term = PAWN_TABLE[squareFlip(makeSquare(file, rank))];
    if (rank < frame.blackRear(file)) term += w.doubledPawn;
    if (rank > frame.blackRear(file - 1) && rank > frame.blackRear(file + 1))
        term += w.backwardPawn;
    // An isolated pawn has already been charged backwardPawn above, since its rank exceeds both
    // zeros, so just the difference is added. With -8 backward, -20 isolated and a share of 50,
    // this adds -12 * 50 / 100 = -6, making -14 in all.
    if (frame.blackRear(file - 1) == 0 && frame.blackRear(file + 1) == 0)
        term += (frame.isolatedPawnByFile[file] - w.backwardPawn) * w.blackIsolatedPawnShare / 100;
    if (blackPassed(frame, file, rank))
        term += (7 - rank) * w.passedPawnRank + passedAdvanceTerm(w, 6 - rank);
    return term;
}

// Rear-pawn ranks of every file from the pawn sets, 7 and 0 where a side has none.
void findRears(PawnStructure& structure) {
    // Slots 0 and 9 keep these values, which lets the terms read beyond the a- and h-files without
    // a bounds test.
    for (int slot = 0; slot < 10; ++slot) {
        structure.whiteRearPawnRank[slot] = 7;
        structure.blackRearPawnRank[slot] = 0;
    }
    for (int file = 0; file < 8; ++file) {
        const SquareSet white = structure.pawns[WHITE] & (FILE_A << file);
        const SquareSet black = structure.pawns[BLACK] & (FILE_A << file);
        // Squares count up rank by rank, so the lowest bit is White's rear pawn and the highest is
        // Black's: pawns on e7 (52) and e5 (36) give 52, rank 6. Empty sets are skipped because
        // they have no such bit.
        if (white != 0)
            structure.whiteRearPawnRank[file + 1] =
                static_cast<std::int8_t>(rankOf(std::countr_zero(white)));
        if (black != 0)
            structure.blackRearPawnRank[file + 1] =
                static_cast<std::int8_t>(rankOf(63 - std::countl_zero(black)));
    }
}

}  // namespace

// The square must hold a pawn: whatever is not White is scored as a black pawn.
std::int32_t pawnStructureTerm(const EvaluationFrame& frame, int square) {
    if (frame.board.colours[square] == WHITE)
        return whitePawnStructureTerm(frame, fileOf(square), rankOf(square));
    return blackPawnStructureTerm(frame, fileOf(square), rankOf(square));
}

std::int32_t freePathTerm(const EvaluationFrame& frame, int square) {
    const bool white = frame.board.colours[square] == WHITE;
    const bool passed = white ? whitePassed(frame, fileOf(square), rankOf(square))
                              : blackPassed(frame, fileOf(square), rankOf(square));
    // One occupied square anywhere on the ray cancels the bonus, own pieces included.
    if (!passed || (RAY[white ? NORTH : SOUTH][square] & frame.occupied) != 0) return 0;
    return frame.weights.passedPawnFreePath;
}

std::int32_t pawnTerm(const EvaluationFrame& frame, int square) {
    return pawnStructureTerm(frame, square) + freePathTerm(frame, square);
}

void fillPawnStructure(EvaluationFrame& frame) {
    PawnStructure& structure = frame.pawnStructure;
    for (int colour = WHITE; colour <= BLACK; ++colour)
        structure.pawns[colour] = frame.board.pieceSets[colour][PAWN];
    // Must come before the loop below, whose terms read these ranks back through the frame.
    findRears(structure);
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        structure.pawnTerms[colour] = 0;
        structure.passed[colour] = 0;
        for (SquareSet rest = structure.pawns[colour]; rest != 0; rest &= rest - 1) {
            const int square = std::countr_zero(rest);
            const int file = fileOf(square);
            const int rank = rankOf(square);
            structure.pawnTerms[colour] += pawnStructureTerm(frame, square);
            const bool passed =
                colour == WHITE ? whitePassed(frame, file, rank) : blackPassed(frame, file, rank);
            if (passed) structure.passed[colour] |= bitOf(square);
        }
    }
    structure.filled = true;
}

// Needs the passed sets of a filled structure and the current occupied squares. With two passed
// pawns, one of them blocked, and a weight of 20, the result is 20.
std::int32_t freePathTerms(const EvaluationFrame& frame, int colour) {
    const int ahead = colour == WHITE ? NORTH : SOUTH;
    int free = 0;
    for (SquareSet rest = frame.pawnStructure.passed[colour]; rest != 0; rest &= rest - 1)
        if ((RAY[ahead][std::countr_zero(rest)] & frame.occupied) == 0) ++free;
    return free * frame.weights.passedPawnFreePath;
}

}  // namespace tarn
