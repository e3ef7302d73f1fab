#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "eval/evaluation_parameters.h"

namespace tarn {

inline constexpr int PIECE_VALUE_COUNT = 6;
inline constexpr int FIRST_PIECE_VALUE = PARAMETER_COUNT;
inline constexpr int FIRST_EXTRA_TERM = FIRST_PIECE_VALUE + PIECE_VALUE_COUNT;
inline constexpr int LEARNABLE_VALUE_COUNT = FIRST_EXTRA_TERM + EXTRA_TERM_COUNT;

// One value the tools may learn: where it lives in the weights, the name the
// weights file, the fit's log and the report give it, and the range it is kept in.
struct LearnableValue {
    std::int32_t EvaluationParameters::*field;
    std::string_view name;
    ParameterRange range;
    const char* unit = "centipawns";
};

// Every learnable value, in the one order the weights file, the fit's vector,
// the report and the workers' messages share: the 35 weights ("doubledPawn" ...
// "kingAttacker"), the six piece values (pawn to king), then the extra terms
// ("bishopPair" ... "tempo").
extern const std::array<LearnableValue, LEARNABLE_VALUE_COUNT> LEARNABLE_VALUES;

}  // namespace tarn
