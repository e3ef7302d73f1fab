/*
 * Writes small books in FEN, EPD and PGN form and checks the starts that readOpeningBook makes of
 * them. A start is a FEN, empty for the usual starting position, together with the moves to play
 * from it in coordinate form. A book that loads replaces the caller's list, while a refused one
 * returns a message saying where it failed and leaves the list alone.
 */
#include "games/opening_book.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

class OpeningBookTest : public TuningTest {
  protected:
    std::string write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is handed out.
        std::ofstream(path(name)) << text;
        return path(name).string();
    }
};

TEST_F(OpeningBookTest, EachFormGivesItsStarts) {
    // The comment, the empty line and the carriage return before a line end must not count as
    // positions or end up in a FEN.
    const std::string fens = write("book.fen",
                                   "# two positions\n"
                                   "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\r\n"
                                   "\n"
                                   "4k3/8/8/8/8/8/8/4K2R w K - 3 40\n");
    const std::string epd = write("suite.epd",
                                  "4k3/8/8/8/8/8/8/4K2R w K - bm Rh8+; id \"mate\";\n"
                                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n");
    const std::string pgn =
        write("book.pgn",
              "[Event \"a\"]\n\n1. e4 e5 2. Nf3 {a comment} Nc6 3. Bb5 a6 1-0\n\n"
              "[Event \"b\"]\n[SetUp \"1\"]\n"
              "[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\"]\n\n1. O-O Kd7 *\n");
    std::vector<GameStart> starts;
    ASSERT_EQ(readOpeningBook(fens, 8, starts), std::nullopt);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].fen, "4k3/8/8/8/8/8/8/4K2R w K - 3 40");

    // The list still holds the two FEN starts here; a size of 2 instead of 4 shows that it was
    // replaced.
    ASSERT_EQ(readOpeningBook(epd, 8, starts), std::nullopt);
    ASSERT_EQ(starts.size(), 2u);
    // The opcodes left behind, clocks added.
    EXPECT_EQ(starts[0].fen, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(starts[0].moves.empty());

    // The number limits the plies taken from a game: with 3, the first game stops after Nf3
    // although it has six.
    ASSERT_EQ(readOpeningBook(pgn, 3, starts), std::nullopt);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].fen, "");
    EXPECT_EQ(starts[0].moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
    // A shorter game gives what it has, from its own position.
    EXPECT_EQ(starts[1].fen, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    // Castling is written as the king's own move, so O-O becomes e1g1.
    EXPECT_EQ(starts[1].moves, (std::vector<std::string>{"e1g1", "e8d7"}));
}

TEST_F(OpeningBookTest, ABadBookIsRefusedWithWhereAndLeavesTheStarts) {
    // Line-based books are reported by line, PGN by game number. One bad entry refuses the whole
    // book, even after a good first line as in bad.fen. A start must also leave a move to play:
    // mates.pgn is legal throughout, but its four plies end in mate and fit within the limit of 8.
    const struct {
        const char* name;
        const char* text;
        const char* reason;
    } cases[] = {
        {"bad.fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\nnonsense\n",
         "bad.fen:2: "},
        {"short.epd", "4k3/8/8/8 w\n", "short.epd:1: not an EPD line"},
        {"illegal.pgn", "[Event \"a\"]\n\n1. e4 e4 *\n", "illegal.pgn: game 1: illegal move 'e4'"},
        {"empty.pgn", "", "empty.pgn: no positions"},
        {"mated.epd", "7k/6Q1/6K1/8/8/8/8/8 b - -\n", "mated.epd:1: no legal move"},
        {"mates.pgn", "[Event \"a\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n",
         "mates.pgn: game 1: no legal move"},
        {"comments.fen", "# nothing\n\n", "comments.fen: no positions"},
    };
    for (const auto& c : cases) {
        // "kept" is no FEN; it only marks the list, so that a cleared or extended one is noticed.
        std::vector<GameStart> starts = {{"kept", {}}};
        const auto error = readOpeningBook(write(c.name, c.text), 8, starts);
        ASSERT_NE(error, std::nullopt) << c.name;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        EXPECT_EQ(starts.size(), 1u) << c.name;
    }
    std::vector<GameStart> starts;
    EXPECT_NE(readOpeningBook(path("absent.fen").string(), 8, starts), std::nullopt);
    // This path exists but names a directory, so the error differs from that of an absent file.
    EXPECT_EQ(readOpeningBook(directory.string() + "/.", 8, starts),
              "cannot read " + directory.string() + "/.: not a regular file");
}

}  // namespace
}  // namespace tarn::test
