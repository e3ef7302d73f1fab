/*
 * Reads move text against set positions and checks which legal move comes back. One test runs a
 * table of texts through the four readings and compares the result, written back as text, with the
 * expected column. The other goes the opposite way: it takes the legal moves of seven positions,
 * writes them with moveToText and expects parseMove to return an equal Move under every reading.
 * Both share READINGS, whose order fixes the columns of the table.
 */
#include "board/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

// A pawn on e7 that may push to e8 or take on d8; and black's pawn on e2.
constexpr std::string_view PROMOTIONS = "3n3k/4P3/8/8/8/8/8/K7 w - - 0 1";
constexpr std::string_view BLACK_PROMOTION = "7k/8/8/8/8/8/4p3/K7 b - - 0 1";
// The two castling positions share one placement and differ only in the side to move, so e8g8 is
// found in the black one and must be refused in the white one.
constexpr std::string_view CASTLING_WHITE = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr std::string_view CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";

// The four readings of move text, as its readers use them.
struct Reading {
    const char* name;
    // Decides whether a small letter names a promotion piece: "e7e8r" gives the rook with
    // EITHER_CASE, while UPPER_CASE with LEADING passes over the letter and gives the queen.
    PromotionLetters letters;
    // LEADING ignores whatever follows the move, so "e2e4 and more" still gives e2e4. WHOLE
    // refuses any leftover and also wants the letter of a promotion, so a bare "e7e8" finds
    // nothing.
    MoveTextForm form;
};
// Entry r belongs to column r of found in the table below; a reading added or moved here needs the
// same change in every row there.
constexpr Reading READINGS[] = {
    {"console", PromotionLetters::UPPER_CASE, MoveTextForm::LEADING},
    {"xboard", PromotionLetters::EITHER_CASE, MoveTextForm::LEADING},
    {"whole, upper case", PromotionLetters::UPPER_CASE, MoveTextForm::WHOLE},
    {"whole, either case", PromotionLetters::EITHER_CASE, MoveTextForm::WHOLE},
};

// An empty move becomes "", so a refused text compares like any other result. A found promotion
// comes back with a capital letter: "e7e8n" read as a knight yields "e7e8N".
std::string readAs(const Board& board, std::string_view text, const Reading& reading) {
    const Move move = parseMove(board, text, reading.letters, reading.form);
    return move.isEmpty() ? "" : moveToText(move);
}

TEST(ParseMove, EachReadingOfATable) {
    const struct {
        std::string_view fen;
        std::string_view text;
        // The move found by each reading of READINGS, as text; "" for none.
        std::string_view found[4];
    } cases[] = {
        {START_FEN, "e2e4", {"e2e4", "e2e4", "e2e4", "e2e4"}},
        {START_FEN, "g1f3", {"g1f3", "g1f3", "g1f3", "g1f3"}},
        {START_FEN, "e2e4\n", {"e2e4", "e2e4", "", ""}},
        {START_FEN, "e2e4 and more", {"e2e4", "e2e4", "", ""}},
        {START_FEN, "e2e4q", {"e2e4", "e2e4", "", ""}},
        // Illegal, or not coordinate text.
        {START_FEN, "e2e5", {"", "", "", ""}},
        {START_FEN, "E2E4", {"", "", "", ""}},
        {START_FEN, "e2e", {"", "", "", ""}},
        {START_FEN, "", {"", "", "", ""}},
        {START_FEN, "i2i4", {"", "", "", ""}},
        {START_FEN, "e0e1", {"", "", "", ""}},
        {START_FEN, "a9a8", {"", "", "", ""}},
        {START_FEN, "e2-e4", {"", "", "", ""}},
        {START_FEN, "xyz", {"", "", "", ""}},
        // The promotion is the piece its letter names.
        {PROMOTIONS, "e7e8", {"e7e8Q", "e7e8Q", "", ""}},
        {PROMOTIONS, "e7e8Q", {"e7e8Q", "e7e8Q", "e7e8Q", "e7e8Q"}},
        {PROMOTIONS, "e7e8q", {"e7e8Q", "e7e8Q", "", "e7e8Q"}},
        {PROMOTIONS, "e7e8R", {"e7e8R", "e7e8R", "e7e8R", "e7e8R"}},
        {PROMOTIONS, "e7e8r", {"e7e8Q", "e7e8R", "", "e7e8R"}},
        {PROMOTIONS, "e7e8B", {"e7e8B", "e7e8B", "e7e8B", "e7e8B"}},
        {PROMOTIONS, "e7e8b", {"e7e8Q", "e7e8B", "", "e7e8B"}},
        {PROMOTIONS, "e7e8N", {"e7e8N", "e7e8N", "e7e8N", "e7e8N"}},
        {PROMOTIONS, "e7e8n", {"e7e8Q", "e7e8N", "", "e7e8N"}},
        {PROMOTIONS, "e7d8N", {"e7d8N", "e7d8N", "e7d8N", "e7d8N"}},
        {PROMOTIONS, "e7d8", {"e7d8Q", "e7d8Q", "", ""}},
        {PROMOTIONS, "e7e8K", {"e7e8Q", "e7e8Q", "", ""}},
        {PROMOTIONS, "e7e8k", {"e7e8Q", "e7e8Q", "", ""}},
        {PROMOTIONS, "e7e8\n", {"e7e8Q", "e7e8Q", "", ""}},
        {PROMOTIONS, "e7e8NN", {"e7e8N", "e7e8N", "", ""}},
        {PROMOTIONS, "e7f8Q", {"", "", "", ""}},
        {BLACK_PROMOTION, "e2e1n", {"e2e1Q", "e2e1N", "", "e2e1N"}},
        {BLACK_PROMOTION, "e2e1B", {"e2e1B", "e2e1B", "e2e1B", "e2e1B"}},
        // Castling is the king's two steps.
        {CASTLING_WHITE, "e1g1", {"e1g1", "e1g1", "e1g1", "e1g1"}},
        {CASTLING_WHITE, "e1c1", {"e1c1", "e1c1", "e1c1", "e1c1"}},
        {CASTLING_BLACK, "e8g8", {"e8g8", "e8g8", "e8g8", "e8g8"}},
        {CASTLING_BLACK, "e8c8", {"e8c8", "e8c8", "e8c8", "e8c8"}},
        {CASTLING_WHITE, "e1g1Q", {"e1g1", "e1g1", "", ""}},
        {CASTLING_WHITE, "e8g8", {"", "", "", ""}},
        {CASTLING_WHITE, "e1h1", {"", "", "", ""}},
        {CASTLING_WHITE, "O-O", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        const auto board = boardFromFen(c.fen);
        for (std::size_t r = 0; r < std::size(READINGS); ++r) {
            // The rows run in one loop, so the trace is what tells a failure's position, text and
            // reading.
            SCOPED_TRACE(std::string(c.fen) + " / \"" + std::string(c.text) + "\" / " +
                         READINGS[r].name);
            EXPECT_EQ(readAs(*board, c.text, READINGS[r]), c.found[r]);
        }
    }
}

// What moveToText writes every reading takes back, to the very move.
TEST(ParseMove, EveryReadingTakesBackTheTextOfEveryLegalMove) {
    // The two positions written out add black promotions by push and by capture, g2 taking on f1
    // or h1, and the en-passant capture e5f6.
    for (const std::string_view fen :
         {START_FEN, PROMOTIONS, BLACK_PROMOTION, CASTLING_WHITE, CASTLING_BLACK,
          std::string_view("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"),
          std::string_view("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3")}) {
        const auto board = boardFromFen(fen);
        for (const Move& move : board->generateMoves()) {
            for (const Reading& reading : READINGS) {
                SCOPED_TRACE(std::string(fen) + " / " + moveToText(move) + " / " + reading.name);
                // Compares Move values, not their texts, so the parser has to hand back a move
                // equal to the generated one.
                EXPECT_EQ(parseMove(*board, moveToText(move), reading.letters, reading.form), move);
            }
        }
    }
}

}  // namespace
}  // namespace tarn::test
