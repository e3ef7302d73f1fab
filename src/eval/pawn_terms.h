#pragma once

#include <cstdint>

#include "eval/evaluation_frame.h"

namespace tarn {

// Table value plus doubled, isolated (White only), backward and passed terms.
std::int32_t pawnTerm(const EvaluationFrame& frame, int square);

}  // namespace tarn
