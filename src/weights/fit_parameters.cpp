/*
 * Gives the fit a single index over weights, piece values and extra terms. Each accessor checks
 * the index, then finds the unit, name, range or member pointer in that entry of LEARNABLE_VALUES.
 * An index outside the table gets a fallback rather than a read past its end.
 */
#include "weights/fit_parameters.h"

#include <cmath>

namespace tarn {

namespace {

const LearnableValue& learnable(int index) {
    return LEARNABLE_VALUES[static_cast<std::size_t>(index)];
}

bool isLearnable(int index) {
    return index >= 0 && index < FIT_PARAMETER_COUNT;
}

}  // namespace

bool isPieceValue(int index) {
    return index >= FIRST_PIECE_VALUE && index < FIRST_EXTRA_TERM;
}

bool isExtraTermIndex(int index) {
    return index >= FIRST_EXTRA_TERM && index < FIT_PARAMETER_COUNT;
}

const char* fitParameterUnit(int index) {
    return isLearnable(index) ? learnable(index).unit : "centipawns";
}

std::string_view fitParameterName(int index) {
    return isLearnable(index) ? learnable(index).name : std::string_view{};
}

// Any other index reads as a weight's, as callers have always seen it.
ParameterRange fitParameterRange(int index) {
    // The cast turns a negative index into a large one: -1 arrives as 4294967295.
    return isLearnable(index) ? learnable(index).range
                              : parameterRange(static_cast<std::uint32_t>(index));
}

std::int32_t fitParameter(const EvaluationParameters& weights, int index) {
    // The 0 for an index outside the table looks the same as a stored 0.
    return isLearnable(index) ? weights.*(learnable(index).field) : 0;
}

void setFitParameter(EvaluationParameters& weights, int index, double value) {
    // NaN has no integer to round to, so the old value stays.
    if (!isLearnable(index) || std::isnan(value)) return;
    weights.*(learnable(index).field) = roundedInto(value, learnable(index).range);
}

FitVector fitVectorOf(const EvaluationParameters& weights) {
    FitVector values{};
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index)
        values[static_cast<std::size_t>(index)] = fitParameter(weights, index);
    return values;
}

int fitParameterIndex(std::string_view name) {
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        if (fitParameterName(index) == name) return index;
    }
    // Passed on to fitParameter or setFitParameter, -1 reads as 0 and writes nothing.
    return -1;
}

}  // namespace tarn
