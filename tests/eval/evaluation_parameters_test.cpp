/*
 * Checks access to the evaluation weights by index: the default each index reads, its name and
 * range, and how a written double is rounded, limited or ignored. Index, default, name and range
 * all describe the same position in one list, so the expected tables here must keep the same
 * order, and moving one weight shifts them all. The table-driven write cases each start from
 * freshly built weights, so none inherits the changes of another.
 */
#include "eval/evaluation_parameters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace tarn {
namespace {

TEST(EvaluationParameters, DefaultsReadBackByIndex) {
    // The position is the index: entry 2 is the 40 of passedPawnRank, entry 34 the -50 of
    // kingAttacker. A smaller PARAMETER_COUNT would not compile, a larger one would fill the end
    // of the table with zeros.
    const std::int32_t defaults[PARAMETER_COUNT] = {
        -10, -8,  40,  20,  20,  25,  40,  5,   5,   1,   2,   5,   -1,  10,  5,  -5,  -20, -5,
        -20, -12, -14, -16, -20, -20, -16, -14, -12, -10, -20, -25, -15, -10, -5, -10, -50};
    const EvaluationParameters parameters;
    for (std::uint32_t i = 0; i < PARAMETER_COUNT; ++i)
        EXPECT_EQ(parameters.getParameter(i), defaults[i]) << "index " << i;
    // 35 is the first index past the end, and 4294967295 is the largest 32-bit one, the bit
    // pattern of a signed -1. Both read as 0.
    EXPECT_EQ(parameters.getParameter(35), 0);
    EXPECT_EQ(parameters.getParameter(4294967295u), 0);
}

// The weights file and the tools read names and ranges by index: the order, the
// names and the ranges as they were before the weights became one table.
TEST(EvaluationParameters, NamesAndRangesByIndexAreAsTheyWere) {
    struct Weight {
        std::string_view name;
        std::int32_t lowest;
        std::int32_t highest;
    };
    // No range crosses zero, so tuning can turn a penalty off but never into a bonus, nor the
    // reverse. Only the two passed pawn weights may go up to 200.
    const Weight weights[PARAMETER_COUNT] = {
        {"doubledPawn", -100, 0},
        {"backwardPawn", -100, 0},
        {"passedPawnRank", 0, 200},
        {"passedPawnFreePath", 0, 200},
        {"rookSemiOpenFile", 0, 100},
        {"rookOpenFile", 0, 100},
        {"rookSeventhRank", 0, 100},
        {"bishopLineTarget", 0, 100},
        {"rookLineTarget", 0, 100},
        {"knightProximityOpening", 0, 100},
        {"knightProximity", 0, 100},
        {"knightOutpost", 0, 100},
        {"knightKingDistance", -100, 0},
        {"bishopEndgame", 0, 100},
        {"bishopKingZone", 0, 100},
        {"threatenedPiece", -100, 0},
        {"threatenedPieceEndgame", -100, 0},
        {"pinnedPiece", -100, 0},
        {"pinnedPieceEndgame", -100, 0},
        {"isolatedPawnFileA", -100, 0},
        {"isolatedPawnFileB", -100, 0},
        {"isolatedPawnFileC", -100, 0},
        {"isolatedPawnFileD", -100, 0},
        {"isolatedPawnFileE", -100, 0},
        {"isolatedPawnFileF", -100, 0},
        {"isolatedPawnFileG", -100, 0},
        {"isolatedPawnFileH", -100, 0},
        {"shieldPawnRaisedOne", -100, 0},
        {"shieldPawnRaised", -100, 0},
        {"shieldPawnMissing", -100, 0},
        {"stormFileOpen", -100, 0},
        {"stormPawnNear", -100, 0},
        {"stormPawnFar", -100, 0},
        {"kingOpenFile", -100, 0},
        {"kingAttacker", -100, 0},
    };
    for (std::uint32_t i = 0; i < PARAMETER_COUNT; ++i) {
        EXPECT_EQ(parameterName(i), weights[i].name) << "index " << i;
        EXPECT_EQ(parameterRange(i).lowest, weights[i].lowest) << weights[i].name;
        EXPECT_EQ(parameterRange(i).highest, weights[i].highest) << weights[i].name;
    }
    // An index outside still gets a usable range, -100 to 0, which is also that of real penalties.
    // Only the empty name tells it apart.
    for (const std::uint32_t outside : {35u, 4294967295u}) {
        EXPECT_EQ(parameterName(outside), "");
        EXPECT_EQ(parameterRange(outside).lowest, -100);
        EXPECT_EQ(parameterRange(outside).highest, 0);
    }
}

// Each index owns its own field: writing one weight leaves every other as it was.
TEST(EvaluationParameters, EachIndexWritesOneWeightOnly) {
    const EvaluationParameters defaults;
    for (std::uint32_t i = 0; i < PARAMETER_COUNT; ++i) {
        // Built anew for each index, since writes of earlier rounds would otherwise show up as
        // differences.
        EvaluationParameters parameters;
        const ParameterRange range = parameterRange(i);
        // A whole number inside the range, so it is stored as it stands, and never the default, so
        // the write can be seen. Index 2 has the default 40 and the range 0 to 200, which gives 0;
        // the highest value serves only where the default is already the lowest.
        const std::int32_t other =
            defaults.getParameter(i) == range.lowest ? range.highest : range.lowest;
        parameters.setParameter(i, other);
        for (std::uint32_t j = 0; j < PARAMETER_COUNT; ++j) {
            const std::int32_t expected = j == i ? other : defaults.getParameter(j);
            EXPECT_EQ(parameters.getParameter(j), expected) << "set " << i << ", read " << j;
        }
    }
}

TEST(EvaluationParameters, SetRoundsHalvesDownAndClampsToTheRange) {
    struct Case {
        std::uint32_t index;
        double value;
        std::int32_t stored;
    };
    // Halves go towards minus infinity, not away from zero: 7.5 gives 7 and -2.5 gives -3, while
    // 7.5000001 is past the half and gives 8. The range has the last word, so -100.5 ends at -100.
    // Infinity and 1e300 do not fit an int32_t, and converting such a double is undefined, so the
    // limits must apply before the conversion.
    const Case cases[] = {
        {0, 3.0, 0},
        {2, 250.7, 200},
        {4, -3.2, 0},
        {34, -120.0, -100},
        {9, 7.5, 7},
        {9, 7.5000001, 8},
        {12, -0.5, -1},
        {9, 2.5, 2},
        {0, -2.5, -3},
        {9, 2.51, 3},
        {3, 200.0, 200},
        {13, 100.4, 100},
        {15, -100.5, -100},
        {1, -7.0, -7},
        {2, 0.5, 0},
        {5, std::numeric_limits<double>::infinity(), 100},
        {5, -std::numeric_limits<double>::infinity(), 0},
        {2, 1e300, 200},
    };
    for (const Case& c : cases) {
        EvaluationParameters parameters;
        parameters.setParameter(c.index, c.value);
        EXPECT_EQ(parameters.getParameter(c.index), c.stored)
            << "index " << c.index << " value " << c.value;
    }
}

TEST(EvaluationParameters, OutsideIndicesAndPieceValuesStayUntouched) {
    EvaluationParameters parameters;
    parameters.setParameter(35, -50.0);
    parameters.setParameter(4294967295u, 10.0);
    // -1000 is below every range, so each weight drops to its lowest value. The piece values have
    // no index and must keep their defaults.
    for (std::uint32_t i = 0; i < PARAMETER_COUNT; ++i) parameters.setParameter(i, -1000.0);
    const EvaluationParameters defaults;
    EXPECT_EQ(parameters.pawnValue, 100);
    EXPECT_EQ(parameters.knightValue, 330);
    EXPECT_EQ(parameters.bishopValue, 350);
    EXPECT_EQ(parameters.rookValue, 520);
    EXPECT_EQ(parameters.queenValue, 1200);
    EXPECT_EQ(parameters.kingValue, 0);
    // The weights above have all been changed by now; comparing whole objects needs one that has
    // seen nothing but a write outside the table.
    EvaluationParameters untouched;
    untouched.setParameter(35, -50.0);
    EXPECT_EQ(untouched, defaults);
}

TEST(EvaluationParameters, NotANumberChangesNothing) {
    EvaluationParameters parameters;
    // NaN compares false with both limits, so clamping by comparison alone would let it through.
    // The default of 40 must survive.
    parameters.setParameter(2, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(parameters.getParameter(2), 40);
}

}  // namespace
}  // namespace tarn
