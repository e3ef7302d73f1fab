#pragma once

#include <cstdint>

#include "eval/evaluation_frame.h"

namespace tarn {

// The extra terms of one colour that look at more than the pawns: the bishop pair, the
// mobility of knights, bishops, rooks and queens, the pressure on the enemy king's
// squares, and the race of the kings to the passed pawns' paths in the endgame. The
// pawn-only ones (a passed pawn's advance, Black's isolated pawns) are pawn terms.
std::int32_t extraTerms(const EvaluationFrame& frame, int colour);

// The passedPawnAdvance bonus of a passed pawn that has made `steps` steps past its
// second rank (0 to 5).
inline std::int32_t passedAdvanceTerm(const EvaluationParameters& weights, int steps) {
    return weights.passedPawnAdvance * steps * steps;
}

}  // namespace tarn
