#include <array>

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

// North, north-east, east, south-east, south, south-west, west, north-west.
const AttackRay attackRays[8] = {
    {moveTables().northRay, true, EMPTY}, {moveTables().northEastRay, false, BLACK},
    {moveTables().eastRay, true, EMPTY},  {moveTables().southEastRay, false, WHITE},
    {moveTables().southRay, true, EMPTY}, {moveTables().southWestRay, false, WHITE},
    {moveTables().westRay, true, EMPTY},  {moveTables().northWestRay, false, BLACK},
};

constexpr int NO_RAY = -1;

// rayThrough[a][b]: the index in attackRays of the ray from a that passes b, or NO_RAY.
constexpr std::array<std::array<std::int8_t, 64>, 64> buildRaysThrough() {
    constexpr int fileSteps[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    constexpr int rankSteps[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    std::array<std::array<std::int8_t, 64>, 64> rays{};
    for (auto& row : rays) row.fill(NO_RAY);
    for (int square = 0; square < 64; ++square) {
        for (int ray = 0; ray < 8; ++ray) {
            int file = fileOf(square) + fileSteps[ray];
            int rank = rankOf(square) + rankSteps[ray];
            for (; file >= 0 && file < 8 && rank >= 0 && rank < 8;
                 file += fileSteps[ray], rank += rankSteps[ray]) {
                rays[square][makeSquare(file, rank)] = static_cast<std::int8_t>(ray);
            }
        }
    }
    return rays;
}

constexpr auto rayThrough = buildRaysThrough();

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

// Is `square` attacked by a piece of colour `enemy` along one ray?
bool attackedAlong(const Board& board, int square, int enemy, const AttackRay& ray) {
    const std::int32_t* row = ray.rows[square];
    for (int slot = 0; slot < 8 && row[slot] != ROW_END; ++slot) {
        const int target = row[slot];
        if (board.colours[target] == EMPTY) continue;
        return board.colours[target] == enemy &&
               attacksAlongRay(board.pieces[target], enemy, slot == 0, ray);
    }
    return false;
}

}  // namespace

bool Board::isAttacked(int square, int colour) const {
    const int enemy = 1 - colour;
    for (const AttackRay& ray : attackRays) {
        if (attackedAlong(*this, square, enemy, ray)) return true;
    }
    const std::int32_t* knights = moveTables().knightTargets[square];
    for (int slot = 0; slot < 8 && knights[slot] != ROW_END; ++slot) {
        const int target = knights[slot];
        if (colours[target] == enemy && pieces[target] == KNIGHT) return true;
    }
    return false;
}

bool Board::isAttackedThrough(int square, int colour, int through) const {
    const int ray = rayThrough[square][through];
    return ray != NO_RAY && attackedAlong(*this, square, 1 - colour, attackRays[ray]);
}

}  // namespace tarn
