#include "eval/extra_terms.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "eval_test_support.h"

namespace tarn::test {
namespace {

// The same position with the board turned over and the colours swapped.
std::string mirrored(const std::string& fen) {
    std::string placement = fen.substr(0, fen.find(' '));
    std::string ranks[8];
    int rank = 0;
    for (const char c : placement) {
        if (c == '/') {
            ++rank;
            continue;
        }
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        ranks[rank] +=
            upper ? static_cast<char>(std::tolower(c)) : static_cast<char>(std::toupper(c));
    }
    std::string turned;
    for (int r = 7; r >= 0; --r) turned += ranks[r] + (r > 0 ? "/" : "");
    const char side = fen[fen.find(' ') + 1];
    return turned + (side == 'w' ? " b" : " w") + " - - 0 1";
}

EvaluationParameters allExtraTerms() {
    EvaluationParameters weights;
    weights.bishopPair = 30;
    weights.knightMobility = 4;
    weights.bishopMobility = 5;
    weights.rookMobility = 3;
    weights.queenMobility = 2;
    weights.passedPawnAdvance = 4;
    weights.passedPawnKingDistance = 6;
    weights.blackIsolatedPawnShare = 100;
    weights.kingZoneAttacker = 12;
    weights.kingZoneAttack = 3;
    weights.tempo = 10;
    return weights;
}

std::int32_t scoreOf(const EvaluationParameters& weights, const std::string& fen, int plies = 30) {
    return Evaluation{weights, 0, 0}.evaluate(*boardAfter(fen, plies));
}

TEST(ExtraTerms, OffInTheBuiltInWeights) {
    EXPECT_FALSE(EvaluationParameters{}.hasExtraTerms());
    EXPECT_TRUE(allExtraTerms().hasExtraTerms());
    for (int index = 0; index < EXTRA_TERM_COUNT; ++index) {
        EXPECT_FALSE(extraTermName(index).empty()) << index;
        EXPECT_EQ(EvaluationParameters{}.getExtraTerm(index), 0) << extraTermName(index);
    }
    EXPECT_EQ(extraTermName(EXTRA_TERM_COUNT), "");
    EvaluationParameters weights;
    weights.setExtraTerm(0, 1e9);  // clamped to the top of the range
    EXPECT_EQ(weights.bishopPair, extraTermRange(0).highest);
}

// With Black's isolated pawns as White's, every term reads the board the same way for
// both colours, so a position and its mirror image score alike for the side to move.
TEST(ExtraTerms, MirroredPositionsScoreTheSame) {
    const char* fens[] = {
        "k7/8/8/8/4P3/8/8/K7 w - - 0 1",
        "r1bq1rk1/ppp2ppp/n2bpn2/2Pp4/3P4/4PN2/PP1BBPPP/RN1Q1RK1 w - - 0 1",
        "8/5k2/3p4/1p1Pp2p/pP2Pp1P/P4P2/8/5K2 b - - 0 1",
        "2r3k1/1q3ppp/p3p3/1p1nP3/3P4/P2B1Q2/1P3PPP/2R3K1 w - - 0 1",
        "6k1/p4ppp/1p6/2P5/8/4K3/5PPP/8 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w - - 0 1",
    };
    const EvaluationParameters weights = allExtraTerms();
    for (const char* fen : fens) {
        EXPECT_EQ(scoreOf(weights, fen), scoreOf(weights, mirrored(fen))) << fen;
    }
}

// Each term alone against the evaluation without it, for the side to move.
TEST(ExtraTerms, EachTermMovesTheScoreByWhatItCounts) {
    struct Case {
        const char* what;
        const char* fen;
        std::int32_t EvaluationParameters::*term;
        std::int32_t weight;
        std::int32_t change;
    };
    const Case cases[] = {
        {"two bishops against bishop and knight", "4k3/8/2n1b3/8/8/2B1B3/8/4K3 w - - 0 1",
         &EvaluationParameters::bishopPair, 30, 30},
        {"the side to move", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", &EvaluationParameters::tempo, 10, 10},
        // Black's d4 knight reaches eight squares, White's a1 knight two; four is typical.
        {"knight in the centre and in the corner", "4k3/8/8/8/3n4/8/8/N3K3 w - - 0 1",
         &EvaluationParameters::knightMobility, 4, (2 - 4) * 4 - (8 - 4) * 4},
        // The e3 pawn covers f4 of the d5 knight's eight squares; taking it on e3 counts.
        {"pawns take safe squares", "4k3/8/8/3n4/8/4P3/8/4K3 b - - 0 1",
         &EvaluationParameters::knightMobility, 1, (7 - 4) - 0},
        // White rook a1 sees a2..a8 less none and b1..d1: 10 squares against the typical 7.
        {"rook", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &EvaluationParameters::rookMobility, 2,
         (10 - 7) * 2},
        // A pawn on the seventh has made five steps past the second rank: 25 times the weight.
        {"passed pawn on the seventh", "7k/2P5/8/8/8/8/8/K7 w - - 0 1",
         &EvaluationParameters::passedPawnAdvance, 2, 50},
        // Path square c8: own king a1 at 7, enemy king h8 at 5; the endgame: -2 steps.
        {"kings racing to the path", "7k/2P5/8/8/8/8/8/K7 w - - 0 1",
         &EvaluationParameters::passedPawnKingDistance, 5, -10},
        // Black's isolated e5 pawn, backward (-8) before, White's e-file weight (-20) after.
        {"black isolated pawn", "k7/8/8/4p3/8/8/8/K7 w - - 0 1",
         &EvaluationParameters::blackIsolatedPawnShare, 100, 12},
        {"half the way", "k7/8/8/4p3/8/8/8/K7 w - - 0 1",
         &EvaluationParameters::blackIsolatedPawnShare, 50, 6},
    };
    for (const Case& c : cases) {
        EvaluationParameters with;
        with.*c.term = c.weight;
        EXPECT_EQ(scoreOf(with, c.fen) - scoreOf(EvaluationParameters{}, c.fen), c.change)
            << c.what;
    }
}

// Two white pieces bear on the squares around the black king on g8, with the white queen
// on the board; without a queen the same pressure counts for nothing.
TEST(ExtraTerms, KingPressureCountsWithAQueenOnly) {
    EvaluationParameters weights;
    weights.kingZoneAttacker = 10;
    weights.kingZoneAttack = 1;
    // Queen d5 reaches f7 and g8; knight e5 reaches f7: two attackers on three squares.
    const std::string withQueen = "6k1/8/8/3QN3/8/8/8/4K3 b - - 0 1";
    const std::string withRook = "6k1/8/8/3RN3/8/8/8/4K3 b - - 0 1";
    EXPECT_EQ(scoreOf(weights, withQueen) - scoreOf(EvaluationParameters{}, withQueen),
              -(2 * 10 + 3 * 1));
    EXPECT_EQ(scoreOf(weights, withRook), scoreOf(EvaluationParameters{}, withRook));
}

TEST(ExtraTerms, TheTraceHoldsThemPerColour) {
    const EvaluationParameters weights = allExtraTerms();
    const auto board = boardAfter("4k3/8/2n1b3/8/8/2B1B3/8/4K3 w - - 0 1", 30);
    EvaluationTrace trace;
    const std::int32_t score = Evaluation{weights, 0, 0}.evaluate(*board, trace);
    EXPECT_EQ(score, trace.score[WHITE] - trace.score[BLACK] + weights.tempo);
    EXPECT_EQ(trace.extraTerms[WHITE] - trace.extraTerms[BLACK],
              score - scoreOf(EvaluationParameters{}, "4k3/8/2n1b3/8/8/2B1B3/8/4K3 w - - 0 1") -
                  weights.tempo);
}

}  // namespace
}  // namespace tarn::test
