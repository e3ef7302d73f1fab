/*
 * Checks complete evaluations of fixed positions: the score for the side to move, the parts
 * reported in a trace, and the two conditions that switch weights, the opening by plies played and
 * the endgame by the opponent's pieces. Traced builds a board from a FEN and a ply count,
 * evaluates it with the default weights and keeps score and trace; tests that reuse an Evaluation
 * or change its weights build their own. The expected numbers rest on the default weights, so
 * changing one default can move several of them.
 */
#include "eval/evaluation.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace tarn::test {
namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// White knight e5 with three black pieces within two squares and one (e8) at three.
constexpr const char* CROWDED_KNIGHT = "4k3/3r2n1/5r2/4N3/8/8/8/K7 w - - 0 1";

TEST(Evaluation, WholeScoresWithDefaultWeights) {
    struct Case {
        const char* fen;
        int plies;
        std::int32_t score;
    };
    // Scores are for the side to move: the lone e4 pawn is 228 for White and -228 for Black. The
    // mirrored e5 pawn is worth 240 to Black, because it pays 8 as a backward pawn where the white
    // one pays 20 as an isolated pawn on the e-file.
    const Case cases[] = {
        {START, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, -53},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 4, -1},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 20, -1},
        {"k7/8/8/8/4P3/8/8/K7 w - - 0 1", 0, 228},
        {"k7/8/8/8/4P3/8/8/K7 b - - 0 1", 0, -228},
        {"k7/8/8/4p3/8/8/8/K7 w - - 0 1", 0, -240},
    };
    for (const Case& c : cases) EXPECT_EQ(Traced(c.fen, c.plies).score, c.score) << c.fen;
}

// This holds only while the move itself is worth nothing, as with the default weights. A tempo of
// 10 would go to whichever side is to move, and the two scores would add up to 20 instead of 0.
TEST(Evaluation, ScoreChangesSignWithTheSideToMove) {
    const char* placements[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R",
        "r1bq1rk1/ppp2ppp/n2bpn2/2Pp4/3P4/4PN2/PP1BBPPP/RN1Q1RK1",
        "8/5k2/3p4/1p1Pp2p/pP2Pp1P/P4P2/8/5K2",
        "2r3k1/1q3ppp/p3p3/1p1nP3/3P4/P2B1Q2/1P3PPP/2R3K1",
    };
    const Evaluation evaluation{EvaluationParameters{}};
    for (const char* placement : placements) {
        const std::string fen = placement;
        const auto white = boardAfter(fen + " w - - 0 1", 30);
        const auto black = boardAfter(fen + " b - - 0 1", 30);
        EXPECT_EQ(evaluation.evaluate(*white), -evaluation.evaluate(*black)) << placement;
    }
}

TEST(Evaluation, SecondCallAndTracedCallGiveTheSameScore) {
    const Evaluation evaluation{EvaluationParameters{}};
    const auto board = boardAfter("2r3k1/1q3ppp/p3p3/1p1nP3/3P4/P2B1Q2/1P3PPP/2R3K1 w - - 0 1", 40);
    const auto other = boardAfter("k7/8/8/8/4P3/8/8/K7 w - - 0 1", 0);
    const std::int32_t first = evaluation.evaluate(*board);
    // Another position in between, so that anything left over from it would show in the next
    // score.
    evaluation.evaluate(*other);
    EXPECT_EQ(evaluation.evaluate(*board), first);
    EvaluationTrace trace;
    EXPECT_EQ(evaluation.evaluate(*board, trace), first);
    // Material and piece terms make up the whole score here because the default weights switch the
    // extra terms off; the trace holds those separately. White is to move, so White minus Black
    // has the sign of the score.
    std::int32_t sum[2] = {trace.pieceMaterial[0] + trace.pawnMaterial[0],
                           trace.pieceMaterial[1] + trace.pawnMaterial[1]};
    for (int i = 0; i < trace.count; ++i) sum[trace.terms[i].colour] += trace.terms[i].term;
    EXPECT_EQ(sum[WHITE] - sum[BLACK], first);
}

TEST(Evaluation, OpeningLastsNineteenPlies) {
    const Traced nineteen(CROWDED_KNIGHT, 19);
    const Traced twenty(CROWDED_KNIGHT, 20);
    EXPECT_TRUE(nineteen.trace.opening);
    EXPECT_FALSE(twenty.trace.opening);
    // Three enemies near the e5 knight count 1 each in the opening, 2 after it; the g7
    // knight has one white piece near it.
    EXPECT_EQ(nineteen.termAt("e5"), 20 + 3 - 4);
    // 22 after 19: the same three enemies at 2 each instead of 1.
    EXPECT_EQ(twenty.termAt("e5"), 20 + 6 - 4);
    // The e5 knight gains 3 for White and the g7 knight 1 for Black, so the score rises by 2 for
    // White, who is to move.
    EXPECT_EQ(twenty.score - nineteen.score, 3 - 1);
}

TEST(Evaluation, MaterialAndEndgameConditions) {
    struct Case {
        const char* fen;
        std::int32_t pieceMaterial[2];
        std::int32_t pawnMaterial[2];
        bool endgame[2];
    };
    // A side's endgame flag looks at the other side's pieces and leaves pawns out. In the third
    // position White is in the endgame because Black has only 870, while Black is not because
    // White has 1720. The cases place the limit above 870 and no higher than 1200.
    const Case cases[] = {
        {START, {3600, 3600}, {800, 800}, {false, false}},
        {"k7/8/8/8/8/8/8/K7 w - - 0 1", {0, 0}, {0, 0}, {true, true}},
        // Queen and rook (1720) against rook and bishop (870).
        {"k1rb4/8/8/8/8/8/PPP5/KQR5 w - - 0 1", {1720, 870}, {300, 0}, {true, false}},
        // Rook, bishop and knight make 1200: the opponent is out of the endgame.
        {"k1rbn3/8/8/8/8/8/8/K1Q5 w - - 0 1", {1200, 1200}, {0, 0}, {false, false}},
        {"k1rb4/8/8/8/8/8/8/K1RN4 w - - 0 1", {850, 870}, {0, 0}, {true, true}},
    };
    for (const Case& c : cases) {
        const Traced traced(c.fen, 0);
        for (int colour = WHITE; colour <= BLACK; ++colour) {
            EXPECT_EQ(traced.trace.pieceMaterial[colour], c.pieceMaterial[colour]) << c.fen;
            EXPECT_EQ(traced.trace.pawnMaterial[colour], c.pawnMaterial[colour]) << c.fen;
            EXPECT_EQ(traced.trace.endgame[colour], c.endgame[colour]) << c.fen;
        }
    }
}

TEST(Evaluation, KeepsItsOwnCopyOfTheWeights) {
    EvaluationParameters weights;
    weights.knightValue = 300;
    // Index 23 is the isolated pawn on the e-file, -20 by default; it comes back below as file 4,
    // counted from the a-file as 0.
    weights.setParameter(23, -60.0);
    const Evaluation evaluation{weights};
    // Changed only after the evaluation is built: if it still read this object, the checks below
    // would find 1 and 0 instead of 300 and -60.
    weights.knightValue = 1;
    weights.setParameter(23, 0.0);
    EXPECT_EQ(evaluation.pieceValues[KNIGHT], 300);
    EXPECT_EQ(evaluation.pieceValues[QUEEN], 1200);
    EXPECT_EQ(evaluation.isolatedPawnByFile[4], -60);
    EXPECT_EQ(evaluation.parameters.isolatedPawnFileE, -60);
    // The lone e4 pawn now costs 40 more than with the defaults.
    const auto board = boardAfter("k7/8/8/8/4P3/8/8/K7 w - - 0 1", 0);
    EXPECT_EQ(evaluation.evaluate(*board), 228 - 40);
}

}  // namespace
}  // namespace tarn::test
