/*
 * Gives access by index to the evaluation's weights, through the rows of LEARNABLE_VALUES. Each
 * accessor first checks its index, then takes the row's member pointer, name or range; an index
 * outside its span gets a neutral answer instead of a table read. Both setters share one path:
 * drop NaN, round, clamp, store. Plain weights and extra terms are numbered separately, each from
 * 0.
 */
#include "eval/evaluation_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "eval/learnable_values.h"

namespace tarn {

namespace {

constexpr ParameterRange PENALTY{-100, 0};

const LearnableValue& weight(std::uint32_t index) {
    return LEARNABLE_VALUES[index];
}

const LearnableValue& extraTerm(int index) {
    // The index must have passed isExtraTerm: a negative one could land on another kind of
    // weight's row.
    return LEARNABLE_VALUES[static_cast<std::size_t>(FIRST_EXTRA_TERM + index)];
}

bool isExtraTerm(int index) {
    return index >= 0 && index < EXTRA_TERM_COUNT;
}

bool isTunable(std::uint32_t index) {
    return index < static_cast<std::uint32_t>(PARAMETER_COUNT);
}

}  // namespace

// Clamped in double first so that huge values cannot overflow the conversion.
std::int32_t roundedInto(double value, ParameterRange range) {
    // Halves go down for either sign: 2.5 gives 2 and -2.5 gives -3. NaN would pass through min
    // and max to the cast, so callers must reject it first.
    const double lower = std::floor(value);
    const double rounded = (value - lower <= 0.5) ? lower : std::ceil(value);
    return static_cast<std::int32_t>(
        std::min<double>(std::max<double>(rounded, range.lowest), range.highest));
}

// Any other index reads as a penalty, as callers have always seen it.
ParameterRange parameterRange(std::uint32_t index) {
    // Index 35 gives -100 to 0 here, although table row 35 is pawnValue with its own range.
    return isTunable(index) ? weight(index).range : PENALTY;
}

std::string_view parameterName(std::uint32_t index) {
    return isTunable(index) ? weight(index).name : std::string_view{};
}

std::int32_t EvaluationParameters::getParameter(std::uint32_t index) const {
    return isTunable(index) ? this->*weight(index).field : 0;
}

void EvaluationParameters::setParameter(std::uint32_t index, double value) {
    if (!isTunable(index) || std::isnan(value)) return;
    this->*weight(index).field = roundedInto(value, weight(index).range);
}

std::string_view extraTermName(int index) {
    return isExtraTerm(index) ? extraTerm(index).name : std::string_view{};
}

const char* extraTermUnit(int index) {
    return isExtraTerm(index) ? extraTerm(index).unit : "centipawns";
}

ParameterRange extraTermRange(int index) {
    return isExtraTerm(index) ? extraTerm(index).range : ParameterRange{0, 0};
}

bool EvaluationParameters::hasExtraTerms() const {
    for (int index = 0; index < EXTRA_TERM_COUNT; ++index)
        if (getExtraTerm(index) != 0) return true;
    return false;
}

std::int32_t EvaluationParameters::getExtraTerm(int index) const {
    return isExtraTerm(index) ? this->*extraTerm(index).field : 0;
}

void EvaluationParameters::setExtraTerm(int index, double value) {
    if (!isExtraTerm(index) || std::isnan(value)) return;
    const LearnableValue& term = extraTerm(index);
    this->*term.field = roundedInto(value, term.range);
}

}  // namespace tarn
