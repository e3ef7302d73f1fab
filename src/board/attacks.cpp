#include "board/board.h"
#include "board/slider_attacks.h"
#include "board/square_sets.h"

namespace tarn {

// Steppers by their sets first; a slider only when one of its kind is on the board.
bool attackedBy(int square, int attackerColour, const SquareSet* attackers, SquareSet occupied) {
    if ((KNIGHT_JUMPS[square] & attackers[KNIGHT]) != 0) return true;
    if ((KING_STEPS[square] & attackers[KING]) != 0) return true;
    if ((PAWN_ATTACKERS[attackerColour][square] & attackers[PAWN]) != 0) return true;
    const SquareSet straight = attackers[ROOK] | attackers[QUEEN];
    if (straight != 0 && (rookAttacks(square, occupied) & straight) != 0) return true;
    const SquareSet diagonal = attackers[BISHOP] | attackers[QUEEN];
    return diagonal != 0 && (bishopAttacks(square, occupied) & diagonal) != 0;
}

bool Board::isAttacked(int square, int colour) const {
    return attackedBy(square, 1 - colour, pieceSets[1 - colour], occupied());
}

}  // namespace tarn
