#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

inline constexpr int PARAMETER_COUNT = 35;
// Terms the modern search's evaluation may learn beyond the 35; see extraTermName.
inline constexpr int EXTRA_TERM_COUNT = 11;

// The evaluation's weight vector: six piece values and 35 tunable weights, in
// centipawns. The tuning tools reach the weights by index only.
class EvaluationParameters {
  public:
    std::int32_t pawnValue = 100;
    std::int32_t knightValue = 330;
    std::int32_t bishopValue = 350;
    std::int32_t rookValue = 520;
    std::int32_t queenValue = 1200;
    std::int32_t kingValue = 0;

    std::int32_t doubledPawn = -10;
    std::int32_t backwardPawn = -8;
    std::int32_t passedPawnRank = 40;
    std::int32_t passedPawnFreePath = 20;
    std::int32_t rookSemiOpenFile = 20;
    std::int32_t rookOpenFile = 25;
    std::int32_t rookSeventhRank = 40;
    std::int32_t bishopLineTarget = 5;
    std::int32_t rookLineTarget = 5;
    std::int32_t knightProximityOpening = 1;
    std::int32_t knightProximity = 2;
    std::int32_t knightOutpost = 5;
    std::int32_t knightKingDistance = -1;
    std::int32_t bishopEndgame = 10;
    std::int32_t bishopKingZone = 5;
    std::int32_t threatenedPiece = -5;
    std::int32_t threatenedPieceEndgame = -20;
    std::int32_t pinnedPiece = -5;
    std::int32_t pinnedPieceEndgame = -20;
    std::int32_t isolatedPawnFileA = -12;
    std::int32_t isolatedPawnFileB = -14;
    std::int32_t isolatedPawnFileC = -16;
    std::int32_t isolatedPawnFileD = -20;
    std::int32_t isolatedPawnFileE = -20;
    std::int32_t isolatedPawnFileF = -16;
    std::int32_t isolatedPawnFileG = -14;
    std::int32_t isolatedPawnFileH = -12;
    std::int32_t shieldPawnRaisedOne = -10;
    std::int32_t shieldPawnRaised = -20;
    std::int32_t shieldPawnMissing = -25;
    std::int32_t stormFileOpen = -15;
    std::int32_t stormPawnNear = -10;
    std::int32_t stormPawnFar = -5;
    std::int32_t kingOpenFile = -10;
    std::int32_t kingAttacker = -50;

    // The extra terms. All zero in the built-in weights, which is the evaluation as it
    // always was; a weights file that names them turns them on.
    std::int32_t bishopPair = 0;
    std::int32_t knightMobility = 0;  // per safe square beyond a typical count
    std::int32_t bishopMobility = 0;
    std::int32_t rookMobility = 0;
    std::int32_t queenMobility = 0;
    std::int32_t passedPawnAdvance = 0;       // times the square of the steps made past rank 2
    std::int32_t passedPawnKingDistance = 0;  // endgame: enemy king farther from its path
    std::int32_t blackIsolatedPawnShare = 0;  // percent of White's isolated-pawn weight
    std::int32_t kingZoneAttacker = 0;        // per piece bearing on the enemy king's squares
    std::int32_t kingZoneAttack = 0;          // per such square and attacker
    std::int32_t tempo = 0;                   // for the side to move

    // Is any extra term on?
    bool hasExtraTerms() const;
    // The extra term at index 0..EXTRA_TERM_COUNT-1; 0 for any other index.
    std::int32_t getExtraTerm(int index) const;
    // Rounded and clamped as setParameter; ignores other indices.
    void setExtraTerm(int index, double value);

    // The weight at index 0..34; 0 for any other index.
    std::int32_t getParameter(std::uint32_t index) const;
    // Rounds (halves down) and clamps to the weight's range; ignores other indices.
    void setParameter(std::uint32_t index, double value);

    friend bool operator==(const EvaluationParameters&, const EvaluationParameters&) = default;
};

struct ParameterRange {
    std::int32_t lowest;
    std::int32_t highest;
};

ParameterRange parameterRange(std::uint32_t index);

// The field name of the weight at index 0..34 ("doubledPawn"); empty for any other index.
std::string_view parameterName(std::uint32_t index);

// The name of extra term 0..EXTRA_TERM_COUNT-1 ("bishopPair"), and its range; empty and
// {0, 0} for any other index.
std::string_view extraTermName(int index);
ParameterRange extraTermRange(int index);
// "centipawns", or "percent" for a share.
const char* extraTermUnit(int index);

// A weight's value rounded (halves down, as the tools have always rounded) and clamped
// to its range.
std::int32_t roundedInto(double value, ParameterRange range);

}  // namespace tarn
