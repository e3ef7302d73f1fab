#include "board/tables.h"

#include <initializer_list>

namespace tarn {

namespace {

struct Step {
    int fileStep;
    int rankStep;
};

constexpr Step N{0, 1}, NE{1, 1}, E{1, 0}, SE{1, -1}, S{0, -1}, SW{-1, -1}, W{-1, 0}, NW{-1, 1};
constexpr Step NNE{1, 2}, ENE{2, 1}, ESE{2, -1}, SSE{1, -2}, SSW{-1, -2}, WSW{-2, -1}, WNW{-2, 1},
    NNW{-1, 2};

// Up to eight steps in the order their targets are listed.
struct Order {
    constexpr Order(std::initializer_list<Step> list) {
        for (const Step step : list) steps[count++] = step;
    }
    Step steps[8]{};
    int count = 0;
};

// The king's order by [rank][file] class: edge, inside, far edge.
constexpr int kingClass(int coordinate) {
    return coordinate == 0 ? 0 : (coordinate == 7 ? 2 : 1);
}

constexpr Order kingOrders[3][3] = {
    {{E, NE, N}, {W, NW, N, NE, E}, {W, NW, N}},
    {{N, NE, E, SE, S}, {N, NE, E, SE, S, SW, W, NW}, {S, SW, W, NW, N}},
    {{S, SE, E}, {W, SW, S, SE, E}, {W, SW, S}},
};

// The knight's order by [rank][file] class: edge, next to the edge, middle, next to the
// far edge, far edge.
constexpr int knightClass(int coordinate) {
    if (coordinate <= 1) return coordinate;
    if (coordinate >= 6) return coordinate - 3;
    return 2;
}

constexpr Order knightOrders[5][5] = {
    {{NNE, ENE}, {NNW, NNE, ENE}, {WNW, NNW, NNE, ENE}, {WNW, NNW, NNE}, {NNW, WNW}},
    {{NNE, ENE, ESE},
     {NNW, NNE, ENE, ESE},
     {WSW, WNW, NNW, NNE, ENE, ESE},
     {NNE, NNW, WNW, WSW},
     {NNW, WNW, WSW}},
    {{SSE, ESE, ENE, NNE},
     {SSW, SSE, ESE, ENE, NNE, NNW},
     {NNE, ENE, ESE, SSE, SSW, WSW, WNW, NNW},
     {SSE, SSW, WSW, WNW, NNW, NNE},
     {SSW, WSW, WNW, NNW}},
    {{ENE, ESE, SSE},
     {ENE, ESE, SSE, SSW},
     {SSW, WSW, WNW, ENE, ESE, SSE},
     {WNW, WSW, SSW, SSE},
     {WNW, WSW, SSW}},
    {{ESE, SSE}, {SSW, SSE, ESE}, {SSW, WSW, ESE, SSE}, {WSW, SSW, SSE}, {WSW, SSW}},
};

// Every slot ROW_END, to be overwritten from the front.
constexpr void clearRow(Row& row) {
    for (auto& slot : row) slot = ROW_END;
}

// The squares from `square` outward along one direction, nearest first.
constexpr void fillRay(Row& row, int square, Step step) {
    clearRow(row);
    int file = fileOf(square) + step.fileStep;
    int rank = rankOf(square) + step.rankStep;
    for (int slot = 0; onBoard(file, rank); ++slot) {
        row[slot] = makeSquare(file, rank);
        file += step.fileStep;
        rank += step.rankStep;
    }
}

// One step of each listed kind from `square`, in the listed order.
constexpr void fillTargets(Row& row, int square, const Order& order) {
    clearRow(row);
    for (int slot = 0; slot < order.count; ++slot) {
        const Step step = order.steps[slot];
        row[slot] = makeSquare(fileOf(square) + step.fileStep, rankOf(square) + step.rankStep);
    }
}

constexpr PrecalculatedMoveGeneration buildTables() {
    PrecalculatedMoveGeneration tables{};
    for (int square = 0; square < 64; ++square) {
        fillRay(tables.northRay[square], square, N);
        fillRay(tables.southRay[square], square, S);
        fillRay(tables.eastRay[square], square, E);
        fillRay(tables.westRay[square], square, W);
        fillRay(tables.northEastRay[square], square, NE);
        fillRay(tables.southEastRay[square], square, SE);
        fillRay(tables.southWestRay[square], square, SW);
        fillRay(tables.northWestRay[square], square, NW);
        const int file = fileOf(square);
        const int rank = rankOf(square);
        fillTargets(tables.kingTargets[square], square,
                    kingOrders[kingClass(rank)][kingClass(file)]);
        fillTargets(tables.knightTargets[square], square,
                    knightOrders[knightClass(rank)][knightClass(file)]);
    }
    return tables;
}

constexpr PrecalculatedMoveGeneration tables = buildTables();

}  // namespace

const PrecalculatedMoveGeneration& moveTables() {
    return tables;
}

}  // namespace tarn
