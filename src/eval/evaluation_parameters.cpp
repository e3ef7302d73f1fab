#include "eval/evaluation_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarn {

namespace {

using Field = std::int32_t EvaluationParameters::*;

constexpr std::array<Field, PARAMETER_COUNT> tunable = {
    &EvaluationParameters::doubledPawn,
    &EvaluationParameters::backwardPawn,
    &EvaluationParameters::passedPawnRank,
    &EvaluationParameters::passedPawnFreePath,
    &EvaluationParameters::rookSemiOpenFile,
    &EvaluationParameters::rookOpenFile,
    &EvaluationParameters::rookSeventhRank,
    &EvaluationParameters::bishopLineTarget,
    &EvaluationParameters::rookLineTarget,
    &EvaluationParameters::knightProximityOpening,
    &EvaluationParameters::knightProximity,
    &EvaluationParameters::knightOutpost,
    &EvaluationParameters::knightKingDistance,
    &EvaluationParameters::bishopEndgame,
    &EvaluationParameters::bishopKingZone,
    &EvaluationParameters::threatenedPiece,
    &EvaluationParameters::threatenedPieceEndgame,
    &EvaluationParameters::pinnedPiece,
    &EvaluationParameters::pinnedPieceEndgame,
    &EvaluationParameters::isolatedPawnFileA,
    &EvaluationParameters::isolatedPawnFileB,
    &EvaluationParameters::isolatedPawnFileC,
    &EvaluationParameters::isolatedPawnFileD,
    &EvaluationParameters::isolatedPawnFileE,
    &EvaluationParameters::isolatedPawnFileF,
    &EvaluationParameters::isolatedPawnFileG,
    &EvaluationParameters::isolatedPawnFileH,
    &EvaluationParameters::shieldPawnRaisedOne,
    &EvaluationParameters::shieldPawnRaised,
    &EvaluationParameters::shieldPawnMissing,
    &EvaluationParameters::stormFileOpen,
    &EvaluationParameters::stormPawnNear,
    &EvaluationParameters::stormPawnFar,
    &EvaluationParameters::kingOpenFile,
    &EvaluationParameters::kingAttacker,
};

constexpr std::array<std::string_view, PARAMETER_COUNT> names = {
    "doubledPawn",
    "backwardPawn",
    "passedPawnRank",
    "passedPawnFreePath",
    "rookSemiOpenFile",
    "rookOpenFile",
    "rookSeventhRank",
    "bishopLineTarget",
    "rookLineTarget",
    "knightProximityOpening",
    "knightProximity",
    "knightOutpost",
    "knightKingDistance",
    "bishopEndgame",
    "bishopKingZone",
    "threatenedPiece",
    "threatenedPieceEndgame",
    "pinnedPiece",
    "pinnedPieceEndgame",
    "isolatedPawnFileA",
    "isolatedPawnFileB",
    "isolatedPawnFileC",
    "isolatedPawnFileD",
    "isolatedPawnFileE",
    "isolatedPawnFileF",
    "isolatedPawnFileG",
    "isolatedPawnFileH",
    "shieldPawnRaisedOne",
    "shieldPawnRaised",
    "shieldPawnMissing",
    "stormFileOpen",
    "stormPawnNear",
    "stormPawnFar",
    "kingOpenFile",
    "kingAttacker",
};

constexpr ParameterRange PENALTY{-100, 0};
constexpr ParameterRange PASSED_BONUS{0, 200};
constexpr ParameterRange BONUS{0, 100};

}  // namespace

ParameterRange parameterRange(std::uint32_t index) {
    if (index == 2 || index == 3) return PASSED_BONUS;
    if ((index >= 4 && index <= 11) || index == 13 || index == 14) return BONUS;
    return PENALTY;
}

std::string_view parameterName(std::uint32_t index) {
    if (index >= static_cast<std::uint32_t>(PARAMETER_COUNT)) return {};
    return names[index];
}

std::int32_t EvaluationParameters::getParameter(std::uint32_t index) const {
    if (index >= static_cast<std::uint32_t>(PARAMETER_COUNT)) return 0;
    return this->*tunable[index];
}

void EvaluationParameters::setParameter(std::uint32_t index, double value) {
    if (index >= static_cast<std::uint32_t>(PARAMETER_COUNT) || std::isnan(value)) return;
    const double lower = std::floor(value);
    const double rounded = (value - lower <= 0.5) ? lower : std::ceil(value);
    const ParameterRange range = parameterRange(index);
    // Clamp in double first so that huge values cannot overflow the conversion.
    const double clamped = std::min<double>(std::max<double>(rounded, range.lowest), range.highest);
    this->*tunable[index] = static_cast<std::int32_t>(clamped);
}

}  // namespace tarn
