#pragma once

#include <cstdint>

#include "board/types.h"

namespace tarn {

// A row of squares a piece reaches step by step from one square: up to eight
// squares, then ROW_END in the slots left (a full row has none).
using Row = std::int32_t[8];

// Rays and jump targets of every square, so that no walk ever tests a board edge.
struct PrecalculatedMoveGeneration {
    Row northRay[64];
    Row southRay[64];
    Row eastRay[64];
    Row westRay[64];
    Row northEastRay[64];
    Row southEastRay[64];
    Row southWestRay[64];
    Row northWestRay[64];
    Row kingTargets[64];
    Row knightTargets[64];
};

// The tables are the same for every board, so one immutable copy serves all.
const PrecalculatedMoveGeneration& moveTables();

}  // namespace tarn
