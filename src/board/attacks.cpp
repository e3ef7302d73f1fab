#include <array>

#include "board/board.h"
#include "board/square_sets.h"

namespace tarn {

namespace {

constexpr int NO_RAY = -1;

// rayThrough[a][b]: the direction of the ray from a that passes b, or NO_RAY.
constexpr std::array<std::array<std::int8_t, 64>, 64> buildRaysThrough() {
    std::array<std::array<std::int8_t, 64>, 64> rays{};
    for (auto& row : rays) row.fill(NO_RAY);
    for (int square = 0; square < 64; ++square) {
        for (int direction = 0; direction < 8; ++direction) {
            for (SquareSet rest = RAY[direction][square]; rest != 0; rest &= rest - 1) {
                rays[square][std::countr_zero(rest)] = static_cast<std::int8_t>(direction);
            }
        }
    }
    return rays;
}

constexpr auto rayThrough = buildRaysThrough();

// Does the first piece met from `square` along the ray, of colour `enemy`, attack it?
// Queens, rooks and bishops from any distance, kings and the capturing pawns from next door.
bool attackedAlong(const Board& board, int square, int enemy, int direction) {
    const SquareSet onRay = RAY[direction][square] & board.occupied();
    if (onRay == 0) return false;
    const int target = nearestOnRay(onRay, direction);
    if (board.colours[target] != enemy) return false;
    switch (board.pieces[target]) {
        case QUEEN:
            return true;
        case ROOK:
            return !isDiagonal(direction);
        case BISHOP:
            return isDiagonal(direction);
        case KING:
            return (KING_STEPS[square] & bitOf(target)) != 0;
        case PAWN:
            return (PAWN_ATTACKERS[enemy][square] & bitOf(target)) != 0;
        default:
            return false;
    }
}

}  // namespace

// Steppers by their sets first; a slider only along a ray that holds one of its kind.
bool Board::isAttacked(int square, int colour) const {
    const int enemy = 1 - colour;
    const SquareSet* enemySets = pieceSets[enemy];
    if ((KNIGHT_JUMPS[square] & enemySets[KNIGHT]) != 0) return true;
    if ((KING_STEPS[square] & enemySets[KING]) != 0) return true;
    if ((PAWN_ATTACKERS[enemy][square] & enemySets[PAWN]) != 0) return true;
    const SquareSet straight = enemySets[ROOK] | enemySets[QUEEN];
    const SquareSet diagonal = enemySets[BISHOP] | enemySets[QUEEN];
    const SquareSet all = occupied();
    for (int direction = 0; direction < 8; ++direction) {
        const SquareSet sliders = isDiagonal(direction) ? diagonal : straight;
        const SquareSet ray = RAY[direction][square];
        if ((ray & sliders) == 0) continue;
        if ((bitOf(nearestOnRay(ray & all, direction)) & sliders) != 0) return true;
    }
    return false;
}

bool Board::isAttackedThrough(int square, int colour, int through) const {
    const int direction = rayThrough[square][through];
    return direction != NO_RAY && attackedAlong(*this, square, 1 - colour, direction);
}

}  // namespace tarn
