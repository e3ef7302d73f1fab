#pragma once

#include <cstdint>
#include <string_view>

#include "eval/evaluation_parameters.h"

namespace tarn {

// What the fit may move: the 35 tunable weights by their index, then the six
// piece values (pawn to king), which the index interface leaves alone, then the
// extra terms.
inline constexpr int PIECE_VALUE_COUNT = 6;
inline constexpr int FIRST_EXTRA_TERM = PARAMETER_COUNT + PIECE_VALUE_COUNT;
inline constexpr int FIT_PARAMETER_COUNT = FIRST_EXTRA_TERM + EXTRA_TERM_COUNT;

// "doubledPawn" ... "kingAttacker", then "pawnValue" ... "kingValue", then
// "bishopPair" ... "tempo".
std::string_view fitParameterName(int index);
// The weights' ranges as setParameter clamps; for a piece value a range wide
// enough for any sensible fit and narrow enough to keep its order of size.
ParameterRange fitParameterRange(int index);
bool isPieceValue(int index);
// "centipawns", or the extra term's own unit ("percent" for a share).
const char* fitParameterUnit(int index);
bool isExtraTermIndex(int index);

std::int32_t fitParameter(const EvaluationParameters& weights, int index);
// Rounded (halves down, as setParameter) and clamped to the index's range.
void setFitParameter(EvaluationParameters& weights, int index, double value);

// The index of a name, or -1.
int fitParameterIndex(std::string_view name);

}  // namespace tarn
