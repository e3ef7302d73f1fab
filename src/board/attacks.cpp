#include "board/board.h"
#include "board/square_sets.h"

namespace tarn {

// Steppers by their sets first; a slider only along a ray that holds one of its kind.
bool attackedBy(int square, int attackerColour, const SquareSet* attackers, SquareSet occupied) {
    if ((KNIGHT_JUMPS[square] & attackers[KNIGHT]) != 0) return true;
    if ((KING_STEPS[square] & attackers[KING]) != 0) return true;
    if ((PAWN_ATTACKERS[attackerColour][square] & attackers[PAWN]) != 0) return true;
    const SquareSet straight = attackers[ROOK] | attackers[QUEEN];
    const SquareSet diagonal = attackers[BISHOP] | attackers[QUEEN];
    for (int direction = 0; direction < 8; ++direction) {
        const SquareSet sliders = isDiagonal(direction) ? diagonal : straight;
        const SquareSet ray = RAY[direction][square];
        if ((ray & sliders) == 0) continue;
        if ((bitOf(nearestOnRay(ray & occupied, direction)) & sliders) != 0) return true;
    }
    return false;
}

bool Board::isAttacked(int square, int colour) const {
    return attackedBy(square, 1 - colour, pieceSets[1 - colour], occupied());
}

}  // namespace tarn
