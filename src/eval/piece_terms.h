#pragma once

#include <cstdint>

#include "eval/attack_products.h"
#include "eval/evaluation_frame.h"

namespace tarn {

// Each includes the threatened-piece and pinned-piece terms of the piece.
std::int32_t knightTerm(const EvaluationFrame& frame, int square);
std::int32_t bishopTerm(const EvaluationFrame& frame, int square);
std::int32_t rookTerm(const EvaluationFrame& frame, int square);
std::int32_t queenTerm(const EvaluationFrame& frame, int square);

// Squares counted on the four diagonal (from NORTH_EAST) or orthogonal (from NORTH)
// rows, plus `targetWeight` per enemy piece of kind `firstTarget` or above met on
// the way. Walks go through enemy pieces and stop at own pieces and at any pawn.
std::int32_t lineMobility(const EvaluationFrame& frame, int square, int firstDirection,
                          int firstTarget, std::int32_t targetWeight);

// Bonus per square next to the enemy king that the bishop on the square reaches
// along a diagonal of empty squares.
std::int32_t kingZoneTerm(const EvaluationFrame& frame, int square);

// Enemy pieces of any kind within two king moves of the square.
int enemiesNearby(const EvaluationFrame& frame, int square);

}  // namespace tarn
