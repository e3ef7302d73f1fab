/*
 * Checks the writing and reading of moves in standard algebraic notation. One table of positions
 * serves both directions: each coordinate move must be written as the given SAN, and both texts
 * must read back as the same move. A second table holds input that the writer would not produce,
 * including texts that must give no move.
 */
#include "games/san.h"

#include <gtest/gtest.h>

#include "board/notation.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// One move in two spellings, legal in the position. The coordinate text ends in a capital piece
// letter for a promotion, as in a7a8Q, and has to match what moveToText writes.
struct SanCase {
    const char* fen;
    const char* coordinate;
    const char* san;
};

// Disambiguation by file, rank and both; castling both ways; promotions with and
// without capture; en passant; check and mate marks.
constexpr SanCase SAN_CASES[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4"},
    {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "f1d2", "Nfd2"},
    {"4k3/8/8/8/8/R7/8/R3K3 w - - 0 1", "a1a2", "R1a2"},
    {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "a4b3", "Qa4b3"},
    {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "a2b3", "Q2b3"},
    {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "c4b3", "Qcb3"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8Q", "a8=Q"},
    {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8N", "axb8=N"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h8", "Rh8+"},
    {"6k1/5ppp/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", "Rd8#"},
    {"4k3/8/8/8/8/8/4r3/R3K3 w Q - 0 1", "e1e2", "Kxe2"},
};

// The three queens that reach b3 show the order of choice. The one on c4 is alone on its file, so
// Qcb3 is enough; the one on a2 shares its file with a4 but not its rank, giving Q2b3; the one on
// a4 shares its file with a2 and its rank with c4, so it needs the whole square, Qa4b3.
TEST(San, MovesAreWrittenInStandardAlgebraicNotation) {
    for (const SanCase& c : SAN_CASES) {
        auto board = boardFromFen(c.fen);
        const Move move = findMove(board->generateMoves(), c.coordinate);
        EXPECT_EQ(moveToSan(*board, move), c.san) << c.fen;
    }
}

TEST(San, EachWrittenMoveAndItsCoordinateTextReadBack) {
    for (const SanCase& c : SAN_CASES) {
        auto board = boardFromFen(c.fen);
        // The board is not changed by reading, so both spellings are tried on the same one.
        for (const char* text : {c.san, c.coordinate}) {
            const auto move = parseGameMove(*board, text);
            ASSERT_TRUE(move.has_value()) << c.fen << ' ' << text;
            EXPECT_EQ(moveToText(*move), c.coordinate) << c.fen << ' ' << text;
        }
    }
}

// The reader is lenient about form: zeros for castling, a check mark where there is no check, a
// needless file letter, a missing equals sign, a small promotion letter. A promotion without a
// piece becomes a queen. It is strict about meaning: Nd2 fits two knights and e5 fits no pawn, so
// neither gives a move.
TEST(San, ReaderAcceptsCommonVariantsAndRejectsWhatFitsNoneOrMany) {
    const struct {
        const char* fen;
        const char* text;
        const char* move;  // empty: no move
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O-O+", "e1c1"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3!?", "g1f3"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Ngf3", "g1f3"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q", "a7a8Q"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", "a7b8N"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", "a7a8Q"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "Nd2", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Engine", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", ""},
    };
    for (const auto& c : cases) {
        auto board = boardFromFen(c.fen);
        const auto move = parseGameMove(*board, c.text);
        // A missing move becomes empty text, so one comparison covers both the accepted and the
        // rejected cases.
        EXPECT_EQ(move ? moveToText(*move) : "", c.move) << c.fen << ' ' << c.text;
    }
}

}  // namespace
}  // namespace tarn::test
