#include "eval/evaluation_frame.h"

#include "board/slider_attacks.h"
#include "eval/evaluation.h"
#include "eval/pawn_terms.h"

namespace tarn {

namespace {

// Opponent's non-pawn material at or below which a side plays the endgame.
constexpr std::int32_t ENDGAME_MATERIAL = 1000;

// A frame over the board; every other field is written before it is read.
EvaluationFrame emptyFrame(const Board& board, const Evaluation& evaluation) {
    EvaluationFrame frame(board, evaluation.parameters, evaluation.isolatedPawnByFile);
    frame.opening = isOpening(board);
    return frame;
}

// Materials, the occupied and pawn squares and the endgame conditions, from the board's
// square sets.
void countMaterial(EvaluationFrame& frame, const std::int32_t* pieceValues) {
    const Board& board = frame.board;
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        frame.pieceMaterial[colour] = 0;
        for (int piece = KNIGHT; piece <= KING; ++piece)
            frame.pieceMaterial[colour] +=
                countOf(board.pieceSets[colour][piece]) * pieceValues[piece];
        frame.pawnMaterial[colour] = countOf(board.pieceSets[colour][PAWN]) * pieceValues[PAWN];
    }
    frame.pawns = board.pieceSets[WHITE][PAWN] | board.pieceSets[BLACK][PAWN];
    frame.occupied = board.occupied();
    frame.endgame[WHITE] = frame.pieceMaterial[BLACK] <= ENDGAME_MATERIAL;
    frame.endgame[BLACK] = frame.pieceMaterial[WHITE] <= ENDGAME_MATERIAL;
}

// The pinned pieces of one colour: along each line from its king that holds an enemy
// slider of the line's kind, the first piece met when it is its own and the second is such
// a slider; that is, its only piece between the king and the slider.
SquareSet pinnedPieces(const EvaluationFrame& frame, int colour) {
    const int king = frame.board.kingSquare[colour];
    const SquareSet* enemy = frame.board.pieceSets[1 - colour];
    const SquareSet pinners = (DIAGONAL_LINES[king] & (enemy[BISHOP] | enemy[QUEEN])) |
                              (STRAIGHT_LINES[king] & (enemy[ROOK] | enemy[QUEEN]));
    SquareSet pinned = 0;
    for (SquareSet rest = pinners; rest != 0; rest &= rest - 1) {
        const SquareSet between = BETWEEN[king][std::countr_zero(rest)] & frame.occupied;
        if (between != 0 && (between & (between - 1)) == 0) pinned |= between;
    }
    return pinned & frame.board.colourSets[colour];
}

// Adds each piece's attacks into the set of its kind.
template <typename AttacksOf>
SquareSet attacksOfAll(SquareSet pieces, AttacksOf attacksOf) {
    SquareSet attacks = 0;
    for (; pieces != 0; pieces &= pieces - 1) attacks |= attacksOf(std::countr_zero(pieces));
    return attacks;
}

// The squares each colour's pieces of each kind bear on.
void findAttacks(EvaluationFrame& frame) {
    const SquareSet occupied = frame.occupied;
    for (int colour = WHITE; colour <= BLACK; ++colour) {
        const SquareSet* own = frame.board.pieceSets[colour];
        SquareSet* attacks = frame.attacks[colour];
        const SquareSet pawns = own[PAWN];
        attacks[PAWN] = colour == WHITE ? ((pawns << 7) & ~FILE_H) | ((pawns << 9) & ~FILE_A)
                                        : ((pawns >> 7) & ~FILE_A) | ((pawns >> 9) & ~FILE_H);
        attacks[KNIGHT] = attacksOfAll(own[KNIGHT], [](int s) { return KNIGHT_JUMPS[s]; });
        attacks[BISHOP] =
            attacksOfAll(own[BISHOP], [occupied](int s) { return bishopAttacks(s, occupied); });
        attacks[ROOK] =
            attacksOfAll(own[ROOK], [occupied](int s) { return rookAttacks(s, occupied); });
        attacks[QUEEN] =
            attacksOfAll(own[QUEEN], [occupied](int s) { return queenAttacks(s, occupied); });
        attacks[KING] = attacksOfAll(own[KING], [](int s) { return KING_STEPS[s]; });
        frame.attacked[colour] = attacks[PAWN] | attacks[KNIGHT] | attacks[BISHOP] | attacks[ROOK] |
                                 attacks[QUEEN] | attacks[KING];
    }
}

// The pawns' part from the table slot when it holds these pawns; else worked out, and kept.
void findPawnStructure(EvaluationFrame& frame, PawnStructure* slot) {
    const SquareSet white = frame.board.pieceSets[WHITE][PAWN];
    const SquareSet black = frame.board.pieceSets[BLACK][PAWN];
    if (slot != nullptr && slot->filled && slot->pawns[WHITE] == white &&
        slot->pawns[BLACK] == black) {
        frame.pawnStructure = *slot;
        return;
    }
    fillPawnStructure(frame);
    if (slot != nullptr) *slot = frame.pawnStructure;
}

}  // namespace

EvaluationFrame makeFrame(const Board& board, const Evaluation& evaluation) {
    // The slot is read last: it loads while the rest of the frame is worked out.
    PawnStructure* const slot =
        evaluation.pawnTable.slotFor(board.pieceSets[WHITE][PAWN], board.pieceSets[BLACK][PAWN]);
    if (slot != nullptr) __builtin_prefetch(slot);
    EvaluationFrame frame = emptyFrame(board, evaluation);
    countMaterial(frame, evaluation.pieceValues);
    frame.pinned = pinnedPieces(frame, WHITE) | pinnedPieces(frame, BLACK);
    findAttacks(frame);
    findPawnStructure(frame, slot);
    return frame;
}

}  // namespace tarn
