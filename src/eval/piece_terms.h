#pragma once

#include <cstdint>

#include "eval/attack_products.h"
#include "eval/evaluation_frame.h"

namespace tarn {

// Each includes the threatened-piece and pinned-piece terms of the piece.
std::int32_t knightTerm(const EvaluationFrame& frame, int square, const AttackProducts& products);
std::int32_t bishopTerm(const EvaluationFrame& frame, int square, const AttackProducts& products);
std::int32_t rookTerm(const EvaluationFrame& frame, int square, const AttackProducts& products);
std::int32_t queenTerm(const EvaluationFrame& frame, int square, const AttackProducts& products);

}  // namespace tarn
