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

// Edge classes of a file or rank for the jump orders: edge, next to edge, middle, next to
// the far edge, far edge.
constexpr int edgeClass(int coordinate) {
    if (coordinate <= 1) return coordinate;
    if (coordinate >= 6) return coordinate - 3;
    return 2;
}

// King target order by [rank class][file class]; the classes next to an edge behave
// like the middle for a king.
constexpr Order kingOrder(int file, int rank) {
    const int f = file == 0 ? 0 : (file == 7 ? 2 : 1);
    const int r = rank == 0 ? 0 : (rank == 7 ? 2 : 1);
    if (r == 0) return f == 0 ? Order{E, NE, N} : f == 1 ? Order{W, NW, N, NE, E} : Order{W, NW, N};
    if (r == 2) return f == 0 ? Order{S, SE, E} : f == 1 ? Order{W, SW, S, SE, E} : Order{W, SW, S};
    return f == 0   ? Order{N, NE, E, SE, S}
           : f == 1 ? Order{N, NE, E, SE, S, SW, W, NW}
                    : Order{S, SW, W, NW, N};
}

// Knight target order by the edge classes of the square's rank and file.
constexpr Order knightOrder(int file, int rank) {
    const int f = edgeClass(file);
    switch (edgeClass(rank)) {
        case 0:
            switch (f) {
                case 0:
                    return {NNE, ENE};
                case 1:
                    return {NNW, NNE, ENE};
                case 2:
                    return {WNW, NNW, NNE, ENE};
                case 3:
                    return {WNW, NNW, NNE};
                default:
                    return {NNW, WNW};
            }
        case 1:
            switch (f) {
                case 0:
                    return {NNE, ENE, ESE};
                case 1:
                    return {NNW, NNE, ENE, ESE};
                case 2:
                    return {WSW, WNW, NNW, NNE, ENE, ESE};
                case 3:
                    return {NNE, NNW, WNW, WSW};
                default:
                    return {NNW, WNW, WSW};
            }
        case 2:
            switch (f) {
                case 0:
                    return {SSE, ESE, ENE, NNE};
                case 1:
                    return {SSW, SSE, ESE, ENE, NNE, NNW};
                case 2:
                    return {NNE, ENE, ESE, SSE, SSW, WSW, WNW, NNW};
                case 3:
                    return {SSE, SSW, WSW, WNW, NNW, NNE};
                default:
                    return {SSW, WSW, WNW, NNW};
            }
        case 3:
            switch (f) {
                case 0:
                    return {ENE, ESE, SSE};
                case 1:
                    return {ENE, ESE, SSE, SSW};
                case 2:
                    return {SSW, WSW, WNW, ENE, ESE, SSE};
                case 3:
                    return {WNW, WSW, SSW, SSE};
                default:
                    return {WNW, WSW, SSW};
            }
        default:
            switch (f) {
                case 0:
                    return {ESE, SSE};
                case 1:
                    return {SSW, SSE, ESE};
                case 2:
                    return {SSW, WSW, ESE, SSE};
                case 3:
                    return {WSW, SSW, SSE};
                default:
                    return {WSW, SSW};
            }
    }
}

constexpr bool onBoard(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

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
constexpr void fillTargets(Row& row, int square, Order order) {
    clearRow(row);
    int slot = 0;
    for (int i = 0; i < order.count; ++i) {
        const Step step = order.steps[i];
        row[slot++] = makeSquare(fileOf(square) + step.fileStep, rankOf(square) + step.rankStep);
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
        fillTargets(tables.kingTargets[square], square, kingOrder(fileOf(square), rankOf(square)));
        fillTargets(tables.knightTargets[square], square,
                    knightOrder(fileOf(square), rankOf(square)));
    }
    return tables;
}

constexpr PrecalculatedMoveGeneration tables = buildTables();

}  // namespace

const PrecalculatedMoveGeneration& moveTables() {
    return tables;
}

}  // namespace tarn
