#include "board/board.h"
#include "board/tables.h"

namespace tarn {

namespace {

// One ray looked along from the attacked square: whether rooks or bishops move along it,
// and which colour's pawn attacks from its first square.
struct AttackRay {
    const Row* rows;
    bool straight;
    int attackingPawnColour;
};

const AttackRay attackRays[8] = {
    {moveTables().northRay, true, EMPTY}, {moveTables().northEastRay, false, BLACK},
    {moveTables().eastRay, true, EMPTY},  {moveTables().southEastRay, false, WHITE},
    {moveTables().southRay, true, EMPTY}, {moveTables().southWestRay, false, WHITE},
    {moveTables().westRay, true, EMPTY},  {moveTables().northWestRay, false, BLACK},
};

// Does the first piece met along the ray, of colour `enemy`, attack the ray's origin?
bool attacksAlongRay(int piece, int enemy, bool first, const AttackRay& ray) {
    switch (piece) {
        case QUEEN:
            return true;
        case ROOK:
            return ray.straight;
        case BISHOP:
            return !ray.straight;
        case KING:
            return first;
        case PAWN:
            return first && ray.attackingPawnColour == enemy;
        default:
            return false;
    }
}

}  // namespace

bool Board::isAttacked(int square, int colour) const {
    const int enemy = 1 - colour;
    for (const AttackRay& ray : attackRays) {
        const std::int32_t* row = ray.rows[square];
        for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
            const int target = row[slot];
            if (colours[target] == EMPTY) continue;
            if (colours[target] == enemy &&
                attacksAlongRay(pieces[target], enemy, slot == 0, ray)) {
                return true;
            }
            break;
        }
    }
    const std::int32_t* knights = moveTables().knightTargets[square];
    for (int slot = 0; slot < 8 && knights[slot] != ROW_END; ++slot) {
        const int target = knights[slot];
        if (colours[target] == enemy && pieces[target] == KNIGHT) return true;
    }
    return false;
}

}  // namespace tarn
