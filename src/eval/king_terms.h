#pragma once

#include <cstdint>

#include "eval/attack_products.h"
#include "eval/evaluation_frame.h"

namespace tarn {

// Penalty per checking piece plus placement, and outside the endgame the pawn
// shield and storm around the king, scaled by the enemy's piece material.
std::int32_t kingTerm(const EvaluationFrame& frame, int square, const AttackProducts& products);

}  // namespace tarn
