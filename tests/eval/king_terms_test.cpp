/*
 * Gives expectTerms named positions with the square of a king and its expected term, first with
 * pieces on the board for shield, storm and scaling, then with few pieces for checks and the
 * endgame table.
 */
#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace tarn::test {
namespace {

// The castled king has 40 before scaling: 40 * 3600 / 3100 = 46.45, kept as 46. Raising the h-pawn
// costs 10, and 30 gives 34; the missing f-pawn costs 25 / 2 = 12, and 28 gives 32.
TEST(KingTerms, ShieldStormAndScaling) {
    // Black keeps all its pieces (3600), so middlegame terms are scaled by 3600 / 3100.
    expectTerms({
        {"initial white king", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e1", 0},
        {"initial black king", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e8", 0},
        {"castled with an unmoved shield", "rnbqkbnr/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", "g1", 46},
        {"h-pawn raised one", "rnbqkbnr/5ppp/8/8/8/7P/5PP1/6K1 w - - 0 1", "g1", 34},
        {"f-pawn missing counts half", "rnbqkbnr/5ppp/8/8/8/8/6PP/6K1 w - - 0 1", "g1", 32},
        // Each file -25 - 15; -60 scaled truncates towards zero.
        {"no pawns on the wing", "rnbqkbnr/8/8/8/8/8/8/6K1 w - - 0 1", "g1", -69},
        {"storm pawn near", "rnbqkbnr/5pp1/8/8/8/7p/5PPP/6K1 w - - 0 1", "g1", 34},
        {"storm pawn far", "rnbqkbnr/5pp1/8/8/7p/8/5PPP/6K1 w - - 0 1", "g1", 40},
        {"storm hidden by a pawn behind it", "rnbqkbnr/5ppp/8/8/8/7p/5PPP/6K1 w - - 0 1", "g1", 46},
        {"queen side", "rnbqkbnr/ppp5/8/8/8/8/PPP5/2K5 w - - 0 1", "c1", 46},
        // Table 20, c-file missing -25 / 2 = -12.
        {"queen side without the c-pawn", "rnbqkbnr/ppp5/8/8/8/8/PP6/1K6 w - - 0 1", "b1", 9},
        {"open centre files", "rnbqkbnr/ppp3pp/8/8/8/8/PPP3PP/4K3 w - - 0 1", "e1", -34},
        {"black mirrors white", "6k1/5ppp/8/8/8/8/5PPP/RNBQKBNR w - - 0 1", "g8", 46},
        {"black h-pawn raised one", "6k1/5pp1/7p/8/8/8/5PPP/RNBQKBNR w - - 0 1", "g8", 34},
    });
}

// Checks add up: the knight on d3 costs a second 50 beside the rook's, taking the term from -20 to
// -70. Black's e5 is White's e4 seen from the other side, hence 60 for both.
TEST(KingTerms, ChecksAndEndgame) {
    expectTerms({
        // Endgame table 30 on e1.
        {"single check", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e1", -50 + 30},
        {"double check by rook and knight", "4r2k/8/8/8/8/3n4/8/4K3 w - - 0 1", "e1", -100 + 30},
        {"white king in the endgame", "k7/8/8/8/4K3/8/8/8 w - - 0 1", "e4", 60},
        {"black king in the endgame", "8/8/8/4k3/8/8/8/K7 w - - 0 1", "e5", 60},
    });
}

}  // namespace
}  // namespace tarn::test
