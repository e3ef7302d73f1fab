/*
 * Scores one knight, bishop, rook or queen per call by adding up separate terms: threat and pin
 * terms for all four kinds, then square tables, file bonuses, mobility and king-related bonuses
 * according to kind. The colour is read from the board at the given square, so that square must
 * hold the piece being scored. Square tables, file bonuses and square counts are not negated for
 * Black: they are seen from the piece's own side.
 */
#include "eval/piece_terms.h"

#include <array>
#include <bit>

#include "board/slider_attacks.h"

namespace tarn {

namespace {

// Written for White, rank 1 first.
constexpr std::int32_t KNIGHT_TABLE[64] = {
    -10, -30, -10, -10, -10, -10, -30, -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   5,   10,  10,  5,   0,   -10,  //
    -10, 0,   10,  20,  20,  10,  0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -10, -10, -10, -10, -10, -10, -10, -10,  //
};

constexpr std::int32_t BISHOP_TABLE[64] = {
    -10, -10, -20, -10, -10, -20, -10, -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   5,   10,  10,  5,   0,   -10,  //
    -10, 0,   5,   10,  10,  5,   0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -10, -10, -10, -10, -10, -10, -10, -10,  //
};

// The table entry for a piece of this colour on this square.
std::int32_t tableValue(const std::int32_t (&table)[64], int colour, int square) {
    // The tables differ between the first and last ranks, so Black's square has to be flipped
    // before the lookup.
    return table[colour == WHITE ? square : squareFlip(square)];
}

// Can no enemy pawn on a neighbouring file ever attack the square?
bool isOutpost(const EvaluationFrame& frame, int square) {
    // A rear value is the rank of the pawn furthest back on a file, counted from 0 at White's
    // edge. On the outer files this asks for file -1 or 8, which the rear lookups must accept.
    const int file = fileOf(square);
    const int rank = rankOf(square);
    // A black pawn attacks one rank below itself and only moves down, so one level with the square
    // is already too late: with the square on rank 4, a rear of 4 passes and 5 fails.
    if (frame.board.colours[square] == WHITE)
        return frame.blackRear(file - 1) <= rank && frame.blackRear(file + 1) <= rank;
    return rank <= frame.whiteRear(file - 1) && rank <= frame.whiteRear(file + 1);
}

// Bonus of a rook on a file without own pawns; half-open when enemy pawns stand on it.
std::int32_t rookFileTerm(const EvaluationFrame& frame, int square) {
    const int file = fileOf(square);
    const bool white = frame.board.colours[square] == WHITE;
    // A file without pawns reads 7 for White and 0 for Black, ranks where no pawn can stand, so
    // these values cannot be mistaken for a real pawn.
    const bool ownPawns = white ? frame.whiteRear(file) != 7 : frame.blackRear(file) != 0;
    const bool enemyPawns = white ? frame.blackRear(file) != 0 : frame.whiteRear(file) != 7;
    if (ownPawns) return 0;
    return enemyPawns ? frame.weights.rookSemiOpenFile : frame.weights.rookOpenFile;
}

// The terms every knight, bishop, rook and queen receives.
std::int32_t safetyTerms(const EvaluationFrame& frame, int square) {
    return threatenedPieceTerm(frame, square) + pinnedPieceTerm(frame, square);
}

}  // namespace

std::int32_t kingZoneTerm(const EvaluationFrame& frame, int square) {
    const int enemyKing = frame.board.kingSquare[1 - frame.board.colours[square]];
    // A zone square is reached when the squares before it on the diagonal are empty.
    const SquareSet reached = KING_STEPS[enemyKing] & bishopAttacks(square, frame.occupied);
    // The attack set includes the first occupied square of each diagonal, so a zone square with a
    // piece on it still counts.
    return countOf(reached) * frame.weights.bishopKingZone;
}

std::int32_t lineMobility(const EvaluationFrame& frame, int square, int firstDirection,
                          int firstTarget, std::int32_t targetWeight) {
    const int colour = frame.board.colours[square];
    // Enemy pieces other than pawns are not stops, so a ray runs through them and can count
    // several targets in a row.
    const SquareSet stops = frame.board.colourSets[colour] | frame.pawns;
    SquareSet targets = 0;
    // Relies on the piece kinds being numbered in ascending order up to KING: starting at ROOK
    // collects rooks, queens and the king.
    for (int piece = firstTarget; piece <= KING; ++piece)
        targets |= frame.board.pieceSets[1 - colour][piece];
    // Up to the first stop of each ray, the stop left out.
    const SquareSet reached =
        (isDiagonal(firstDirection) ? bishopAttacks(square, stops) : rookAttacks(square, stops)) &
        ~stops;
    // A target's square counts once as mobility and again with the weight: 7 squares, one of them
    // a target, at weight 3 give 7 + 3 = 10.
    return countOf(reached) + countOf(reached & targets) * targetWeight;
}

int enemiesNearby(const EvaluationFrame& frame, int square) {
    return countOf(WITHIN_TWO[square] & frame.board.colourSets[1 - frame.board.colours[square]]);
}

std::int32_t knightTerm(const EvaluationFrame& frame, int square) {
    const EvaluationParameters& w = frame.weights;
    const int colour = frame.board.colours[square];
    std::int32_t term = safetyTerms(frame, square) + tableValue(KNIGHT_TABLE, colour, square);
    term += enemiesNearby(frame, square) *
            (frame.opening ? w.knightProximityOpening : w.knightProximity);
    // Grows with the distance from the knight's own king, so the sign of the weight decides
    // whether straying is rewarded or punished.
    term += w.knightKingDistance * distance(square, frame.board.kingSquare[colour]);
    if (frame.endgame[colour] && isOutpost(frame, square)) term += w.knightOutpost;
    return term;
}

std::int32_t bishopTerm(const EvaluationFrame& frame, int square) {
    const EvaluationParameters& w = frame.weights;
    const int colour = frame.board.colours[square];
    std::int32_t term = safetyTerms(frame, square) + tableValue(BISHOP_TABLE, colour, square);
    if (frame.endgame[colour]) term += w.bishopEndgame;
    term += kingZoneTerm(frame, square);
    // The 4 makes four reachable squares neutral: without targets, a shut-in bishop gets -4 and
    // one reaching 13 squares gets 9.
    term += lineMobility(frame, square, NORTH_EAST, ROOK, w.bishopLineTarget) - 4;
    return term;
}

std::int32_t rookTerm(const EvaluationFrame& frame, int square) {
    const EvaluationParameters& w = frame.weights;
    const int colour = frame.board.colours[square];
    std::int32_t term = safetyTerms(frame, square) + rookFileTerm(frame, square);
    // Ranks count from 0, so 6 is White's seventh rank and 1 is Black's.
    if (rankOf(square) == (colour == WHITE ? 6 : 1)) term += w.rookSeventhRank;
    term += lineMobility(frame, square, NORTH, QUEEN, w.rookLineTarget);
    return term;
}

std::int32_t queenTerm(const EvaluationFrame& frame, int square) {
    return safetyTerms(frame, square);
}

}  // namespace tarn
