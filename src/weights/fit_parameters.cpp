/*
 * Puts tunable weights, piece values and extra terms behind one running index and passes each
 * access to whatever holds the value. Piece values go through a table of member pointers, the
 * other two through the functions of the evaluation parameters. The lookups treat an index that is
 * neither extra term nor piece value as a tunable weight, so callers must keep it in range.
 */
#include "weights/fit_parameters.h"

#include <array>
#include <cmath>

namespace tarn {

namespace {

using PieceField = std::int32_t EvaluationParameters::*;

// The member pointer lets reading and writing share one row.
struct PieceValue {
    std::string_view name;
    PieceField field;
    ParameterRange range;
};

// The king's value counts in a side's piece material, which sets the endgame
// condition and the king placement's share; a small range is enough for that.
constexpr std::array<PieceValue, PIECE_VALUE_COUNT> pieceValues = {{
    {"pawnValue", &EvaluationParameters::pawnValue, {50, 200}},
    {"knightValue", &EvaluationParameters::knightValue, {150, 600}},
    {"bishopValue", &EvaluationParameters::bishopValue, {150, 600}},
    {"rookValue", &EvaluationParameters::rookValue, {250, 900}},
    {"queenValue", &EvaluationParameters::queenValue, {500, 1800}},
    {"kingValue", &EvaluationParameters::kingValue, {0, 500}},
}};

// Rows follow the index order: with 35 tunable weights, 35 is the pawn and 40 the king. Call it
// only when isPieceValue holds, since a smaller index would wrap to a huge one.
const PieceValue& pieceValue(int index) {
    return pieceValues[static_cast<std::size_t>(index - PARAMETER_COUNT)];
}

}  // namespace

bool isPieceValue(int index) {
    return index >= PARAMETER_COUNT && index < FIRST_EXTRA_TERM;
}

// Extra terms count from zero in their own functions, so index 41 is passed on as term 0.
bool isExtraTermIndex(int index) {
    return index >= FIRST_EXTRA_TERM && index < FIT_PARAMETER_COUNT;
}

const char* fitParameterUnit(int index) {
    return isExtraTermIndex(index) ? extraTermUnit(index - FIRST_EXTRA_TERM) : "centipawns";
}

std::string_view fitParameterName(int index) {
    if (isExtraTermIndex(index)) return extraTermName(index - FIRST_EXTRA_TERM);
    if (isPieceValue(index)) return pieceValue(index).name;
    return parameterName(static_cast<std::uint32_t>(index));
}

ParameterRange fitParameterRange(int index) {
    if (isExtraTermIndex(index)) return extraTermRange(index - FIRST_EXTRA_TERM);
    if (isPieceValue(index)) return pieceValue(index).range;
    return parameterRange(static_cast<std::uint32_t>(index));
}

std::int32_t fitParameter(const EvaluationParameters& weights, int index) {
    if (isExtraTermIndex(index)) return weights.getExtraTerm(index - FIRST_EXTRA_TERM);
    if (isPieceValue(index)) return weights.*(pieceValue(index).field);
    return weights.getParameter(static_cast<std::uint32_t>(index));
}

void setFitParameter(EvaluationParameters& weights, int index, double value) {
    if (isExtraTermIndex(index)) {
        weights.setExtraTerm(index - FIRST_EXTRA_TERM, value);
        return;
    }
    if (!isPieceValue(index)) {
        weights.setParameter(static_cast<std::uint32_t>(index), value);
        return;
    }
    // NaN has no integer to round to, so the old value stays. Otherwise a pawn value of 230 is
    // stored as 200, the top of its range.
    if (std::isnan(value)) return;
    weights.*(pieceValue(index).field) = roundedInto(value, pieceValue(index).range);
}

// Compares names in index order, case included, so a name must be unique across all three groups.
int fitParameterIndex(std::string_view name) {
    for (int index = 0; index < FIT_PARAMETER_COUNT; ++index) {
        if (fitParameterName(index) == name) return index;
    }
    return -1;
}

}  // namespace tarn
