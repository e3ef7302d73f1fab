/*
 * Gives the weight fields of EvaluationParameters an index, a name and a range, so that code
 * holding just an index can read, set and describe them. Two constant tables hold that knowledge,
 * and the getters and setters reach a field through the member pointer in its row. Values written
 * by index pass through roundedInto, which keeps them whole and inside the row's range. An index
 * outside its table gets a fixed fallback answer on reading and changes nothing on writing. The
 * six piece values have no row, so no index reaches them.
 */
#include "eval/evaluation_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tarn {

namespace {

// Zero closes each of these three ranges, so a clamped weight can be switched off but cannot
// change sign.
constexpr ParameterRange PENALTY{-100, 0};
constexpr ParameterRange PASSED_BONUS{0, 200};
constexpr ParameterRange BONUS{0, 100};

// A tunable weight: where it lives, the name the weights file gives it, and the
// range the tools keep it in.
struct TunableWeight {
    // A pointer to member rather than to a variable, so one constant table serves any
    // EvaluationParameters object.
    std::int32_t EvaluationParameters::*field;
    std::string_view name;
    ParameterRange range;
    const char* unit = "centipawns";
};

// In index order, which is the order of the weights file and the tools' vectors.
constexpr std::array<TunableWeight, PARAMETER_COUNT> tunable = {{
    {&EvaluationParameters::doubledPawn, "doubledPawn", PENALTY},
    {&EvaluationParameters::backwardPawn, "backwardPawn", PENALTY},
    {&EvaluationParameters::passedPawnRank, "passedPawnRank", PASSED_BONUS},
    {&EvaluationParameters::passedPawnFreePath, "passedPawnFreePath", PASSED_BONUS},
    {&EvaluationParameters::rookSemiOpenFile, "rookSemiOpenFile", BONUS},
    {&EvaluationParameters::rookOpenFile, "rookOpenFile", BONUS},
    {&EvaluationParameters::rookSeventhRank, "rookSeventhRank", BONUS},
    {&EvaluationParameters::bishopLineTarget, "bishopLineTarget", BONUS},
    {&EvaluationParameters::rookLineTarget, "rookLineTarget", BONUS},
    {&EvaluationParameters::knightProximityOpening, "knightProximityOpening", BONUS},
    {&EvaluationParameters::knightProximity, "knightProximity", BONUS},
    {&EvaluationParameters::knightOutpost, "knightOutpost", BONUS},
    {&EvaluationParameters::knightKingDistance, "knightKingDistance", PENALTY},
    {&EvaluationParameters::bishopEndgame, "bishopEndgame", BONUS},
    {&EvaluationParameters::bishopKingZone, "bishopKingZone", BONUS},
    {&EvaluationParameters::threatenedPiece, "threatenedPiece", PENALTY},
    {&EvaluationParameters::threatenedPieceEndgame, "threatenedPieceEndgame", PENALTY},
    {&EvaluationParameters::pinnedPiece, "pinnedPiece", PENALTY},
    {&EvaluationParameters::pinnedPieceEndgame, "pinnedPieceEndgame", PENALTY},
    {&EvaluationParameters::isolatedPawnFileA, "isolatedPawnFileA", PENALTY},
    {&EvaluationParameters::isolatedPawnFileB, "isolatedPawnFileB", PENALTY},
    {&EvaluationParameters::isolatedPawnFileC, "isolatedPawnFileC", PENALTY},
    {&EvaluationParameters::isolatedPawnFileD, "isolatedPawnFileD", PENALTY},
    {&EvaluationParameters::isolatedPawnFileE, "isolatedPawnFileE", PENALTY},
    {&EvaluationParameters::isolatedPawnFileF, "isolatedPawnFileF", PENALTY},
    {&EvaluationParameters::isolatedPawnFileG, "isolatedPawnFileG", PENALTY},
    {&EvaluationParameters::isolatedPawnFileH, "isolatedPawnFileH", PENALTY},
    {&EvaluationParameters::shieldPawnRaisedOne, "shieldPawnRaisedOne", PENALTY},
    {&EvaluationParameters::shieldPawnRaised, "shieldPawnRaised", PENALTY},
    {&EvaluationParameters::shieldPawnMissing, "shieldPawnMissing", PENALTY},
    {&EvaluationParameters::stormFileOpen, "stormFileOpen", PENALTY},
    {&EvaluationParameters::stormPawnNear, "stormPawnNear", PENALTY},
    {&EvaluationParameters::stormPawnFar, "stormPawnFar", PENALTY},
    {&EvaluationParameters::kingOpenFile, "kingOpenFile", PENALTY},
    {&EvaluationParameters::kingAttacker, "kingAttacker", PENALTY},
}};

// Numbered apart from the table above: index 0 is bishopPair here and doubledPawn there. Some
// ranges are narrow because the weight gets multiplied: passedPawnAdvance at its top of 40 is
// already worth 40 * 5 * 5 = 1000 after five steps.
constexpr std::array<TunableWeight, EXTRA_TERM_COUNT> extraTerms = {{
    {&EvaluationParameters::bishopPair, "bishopPair", BONUS},
    {&EvaluationParameters::knightMobility, "knightMobility", {0, 20}},
    {&EvaluationParameters::bishopMobility, "bishopMobility", {0, 20}},
    {&EvaluationParameters::rookMobility, "rookMobility", {0, 20}},
    {&EvaluationParameters::queenMobility, "queenMobility", {0, 20}},
    {&EvaluationParameters::passedPawnAdvance, "passedPawnAdvance", {0, 40}},
    {&EvaluationParameters::passedPawnKingDistance, "passedPawnKingDistance", {0, 40}},
    {&EvaluationParameters::blackIsolatedPawnShare, "blackIsolatedPawnShare", {0, 100}, "percent"},
    {&EvaluationParameters::kingZoneAttacker, "kingZoneAttacker", {0, 60}},
    {&EvaluationParameters::kingZoneAttack, "kingZoneAttack", {0, 30}},
    {&EvaluationParameters::tempo, "tempo", {0, 40}},
}};

// The index is signed here, so both ends need a test.
bool isExtraTerm(int index) {
    return index >= 0 && index < EXTRA_TERM_COUNT;
}

// One comparison is enough for an unsigned index: a caller's -1 arrives as 4294967295 and is
// refused.
bool isTunable(std::uint32_t index) {
    return index < static_cast<std::uint32_t>(PARAMETER_COUNT);
}

}  // namespace

// Clamped in double first so that huge values cannot overflow the conversion.
std::int32_t roundedInto(double value, ParameterRange range) {
    // A half goes down, not away from zero: 2.5 becomes 2 and -2.5 becomes -3, while 2.6 becomes
    // 3.
    const double lower = std::floor(value);
    const double rounded = (value - lower <= 0.5) ? lower : std::ceil(value);
    // Infinities end at a bound too. NaN would slip through both comparisons into the cast, which
    // is undefined for it, so callers must turn it away first.
    return static_cast<std::int32_t>(
        std::min<double>(std::max<double>(rounded, range.lowest), range.highest));
}

// Any other index reads as a penalty, as callers have always seen it.
ParameterRange parameterRange(std::uint32_t index) {
    return isTunable(index) ? tunable[index].range : PENALTY;
}

std::string_view parameterName(std::uint32_t index) {
    return isTunable(index) ? tunable[index].name : std::string_view{};
}

// The 0 for a bad index looks just like a weight that is switched off.
std::int32_t EvaluationParameters::getParameter(std::uint32_t index) const {
    return isTunable(index) ? this->*tunable[index].field : 0;
}

void EvaluationParameters::setParameter(std::uint32_t index, double value) {
    if (!isTunable(index) || std::isnan(value)) return;
    // For doubledPawn, -10.5 is stored as -11, while 7.6 rounds to 8 and is then clamped to 0.
    this->*tunable[index].field = roundedInto(value, tunable[index].range);
}

std::string_view extraTermName(int index) {
    return isExtraTerm(index) ? extraTerms[static_cast<std::size_t>(index)].name
                              : std::string_view{};
}

// A bad index still gets a printable unit, although its name is empty.
const char* extraTermUnit(int index) {
    return isExtraTerm(index) ? extraTerms[static_cast<std::size_t>(index)].unit : "centipawns";
}

ParameterRange extraTermRange(int index) {
    return isExtraTerm(index) ? extraTerms[static_cast<std::size_t>(index)].range
                              : ParameterRange{0, 0};
}

bool EvaluationParameters::hasExtraTerms() const {
    // Walks the table rather than naming fields, so a term added as a row is counted here as well.
    for (int index = 0; index < EXTRA_TERM_COUNT; ++index)
        if (getExtraTerm(index) != 0) return true;
    return false;
}

std::int32_t EvaluationParameters::getExtraTerm(int index) const {
    return isExtraTerm(index) ? this->*extraTerms[static_cast<std::size_t>(index)].field : 0;
}

void EvaluationParameters::setExtraTerm(int index, double value) {
    // NaN leaves the old value standing, as in setParameter.
    if (!isExtraTerm(index) || std::isnan(value)) return;
    const TunableWeight& term = extraTerms[static_cast<std::size_t>(index)];
    this->*term.field = roundedInto(value, term.range);
}

}  // namespace tarn
