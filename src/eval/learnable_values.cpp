/*
 * Holds the one table that ties each learnable weight to its member in EvaluationParameters, its
 * name and the range a new value is clamped to. There is no logic here: the accessors of
 * EvaluationParameters pick a row by position and reach the member through its pointer. Changing a
 * range changes what the setters can store, but not the built-in defaults, which are member
 * initialisers and never pass through the clamp.
 */
#include "eval/learnable_values.h"

namespace tarn {

namespace {

// The upper end of 0 lets tuning switch a penalty off but not turn it into a bonus: setting
// doubledPawn to 15 stores 0.
constexpr ParameterRange PENALTY{-100, 0};
// Wider than BONUS, for the two passed pawn weights among the tunable ones; passedPawnAdvance has
// its own narrower range.
constexpr ParameterRange PASSED_BONUS{0, 200};
// Also bounds the extra term bishopPair, so a change here reaches beyond the tunable weights.
constexpr ParameterRange BONUS{0, 100};

}  // namespace

// Row order is part of the interface. Rows 0 to 34 are the weights reached by parameter index,
// rows 35 to 40 the piece values and rows 41 to 51 the extra terms, so extra term 0 is bishopPair
// only while FIRST_EXTRA_TERM is 41. A row added among the first 35 would push kingAttacker to row
// 35, out of reach of getParameter, and shift the meaning of the indices after it. A row without a
// fourth value keeps the struct's default unit.
const std::array<LearnableValue, LEARNABLE_VALUE_COUNT> LEARNABLE_VALUES = {{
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

    {&EvaluationParameters::pawnValue, "pawnValue", {50, 200}},
    {&EvaluationParameters::knightValue, "knightValue", {150, 600}},
    {&EvaluationParameters::bishopValue, "bishopValue", {150, 600}},
    {&EvaluationParameters::rookValue, "rookValue", {250, 900}},
    {&EvaluationParameters::queenValue, "queenValue", {500, 1800}},
    // The king's value counts in a side's piece material, which sets the endgame
    // condition and the king placement's share; a small range is enough for that.
    {&EvaluationParameters::kingValue, "kingValue", {0, 500}},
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

}  // namespace tarn
