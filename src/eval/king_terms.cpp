#include "eval/king_terms.h"

namespace tarn {

namespace {

// Written for White, rank 1 first.
constexpr std::int32_t KING_MIDDLEGAME_TABLE[64] = {
    0,   20,  40,  -20, 0,   -20, 40,  20,   //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
};

constexpr std::int32_t KING_ENDGAME_TABLE[64] = {
    0,  10, 20, 30, 30, 20, 10, 0,   //
    10, 20, 30, 40, 40, 30, 20, 10,  //
    20, 30, 40, 50, 50, 40, 30, 20,  //
    30, 40, 50, 60, 60, 50, 40, 30,  //
    30, 40, 50, 60, 60, 50, 40, 30,  //
    20, 30, 40, 50, 50, 40, 30, 20,  //
    10, 20, 30, 40, 40, 30, 20, 10,  //
    0,  10, 20, 30, 30, 20, 10, 0,   //
};

// Shield value of a file by how far the own rearmost pawn has advanced (1 = unmoved, 7 = none).
std::int32_t shieldValue(const EvaluationParameters& w, int advance) {
    if (advance == 1) return 0;
    if (advance == 2) return w.shieldPawnRaisedOne;
    if (advance == 7) return w.shieldPawnMissing;
    return w.shieldPawnRaised;
}

// Storm value of a file by the enemy rearmost pawn's rank seen from the king (0 = none).
std::int32_t stormValue(const EvaluationParameters& w, int rank) {
    if (rank == 0) return w.stormFileOpen;
    if (rank == 2) return w.stormPawnNear;
    if (rank == 3) return w.stormPawnFar;
    return 0;
}

// Shield plus storm of one file next to a king of the colour.
std::int32_t fileTerm(const EvaluationFrame& frame, int colour, int file) {
    const int white = frame.whiteRear(file);
    const int black = frame.blackRear(file);
    if (colour == WHITE)
        return shieldValue(frame.weights, white) + stormValue(frame.weights, black);
    return shieldValue(frame.weights, 7 - black) + stormValue(frame.weights, 7 - white);
}

// Pawn shield and storm of a king on a wing, open files around a king in the centre.
std::int32_t structureTerm(const EvaluationFrame& frame, int colour, int file) {
    if (file <= 2)
        return fileTerm(frame, colour, 0) + fileTerm(frame, colour, 1) +
               fileTerm(frame, colour, 2) / 2;
    if (file >= 5)
        return fileTerm(frame, colour, 7) + fileTerm(frame, colour, 6) +
               fileTerm(frame, colour, 5) / 2;
    std::int32_t term = 0;
    for (int f = file - 1; f <= file + 1; ++f)
        if (frame.whiteRear(f) == 7 && frame.blackRear(f) == 0) term += frame.weights.kingOpenFile;
    return term;
}

}  // namespace

std::int32_t kingTerm(const EvaluationFrame& frame, int square, const AttackProducts& products) {
    const int colour = frame.board.colours[square];
    const int tableSquare = colour == WHITE ? square : squareFlip(square);
    const std::int64_t attackers = countAttackers(products.byColour[1 - colour]);
    std::int64_t term = attackers * frame.weights.kingAttacker;
    if (frame.endgame[colour]) {
        term += KING_ENDGAME_TABLE[tableSquare];
    } else {
        const std::int32_t placement =
            KING_MIDDLEGAME_TABLE[tableSquare] + structureTerm(frame, colour, fileOf(square));
        term += placement * frame.pieceMaterial[1 - colour] / 3100;
    }
    return static_cast<std::int32_t>(term);
}

}  // namespace tarn
