#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "eval/evaluation_parameters.h"
#include "eval/learnable_values.h"

namespace tarn {

// What the fit may move: the learnable values by their index in LEARNABLE_VALUES,
// the 35 tunable weights, then the six piece values (pawn to king), which the
// weights' index interface leaves alone, then the extra terms.
inline constexpr int FIT_PARAMETER_COUNT = LEARNABLE_VALUE_COUNT;
// The fit's real-valued parameters, in that order.
using FitVector = std::array<double, FIT_PARAMETER_COUNT>;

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
// Every learnable value of the weights, as the fit starts from them.
FitVector fitVectorOf(const EvaluationParameters& weights);

// The index of a name, or -1.
int fitParameterIndex(std::string_view name);

}  // namespace tarn
