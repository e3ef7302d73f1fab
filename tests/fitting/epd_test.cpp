/*
 * Feeds single EPD lines to parseEpdLine and checks the FEN, White's score and error text that
 * come back, then has looksLikeEpd tell EPD text from PGN. The tests share one placement without
 * clocks, so the last two FEN fields show what the parser filled in. No position with an empty
 * error means a skipped line; no position with error text means a refused one.
 */
#include "fitting/epd.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

constexpr const char* PLACEMENT = "rnbqkb1r/pppppppp/5n2/8/2PP4/8/PP2PPPP/RNBQKBNR b KQkq -";

// Without clocks the FEN ends in "0 11", and "fmvn 20" turns that into "0 20", while "hmvc 3"
// leaves the halfmove clock at 0. A score of -1.0 marks a line that parses but has no usable
// result.
TEST(Epd, ResultsInTheirUsualFormsAndTheMoveNumberWhereGiven) {
    const std::string p = PLACEMENT;
    const struct {
        std::string line;
        std::string fen;
        double score;
    } cases[] = {
        {p + " c9 \"1-0\";", p + " 0 11", 1.0},
        {p + " c9 \"1/2-1/2\";", p + " 0 11", 0.5},
        {p + " bm Nc3; c9 \"0-1\"; id \"x\";", p + " 0 11", 0.0},
        {p + " [1.0]", p + " 0 11", 1.0},
        {p + " [0.5]", p + " 0 11", 0.5},
        {p + " [0.0]", p + " 0 11", 0.0},
        {p + " [0-1]", p + " 0 11", 0.0},
        {p + " 0 2 [1/2-1/2]", p + " 0 2", 0.5},  // a FEN's clocks before the result
        {p + " hmvc 3; fmvn 20; c9 \"1-0\";", p + " 0 20", 1.0},
        {p + "\t c9  \"1-0\"\r", p + " 0 11", 1.0},
        {p + " bm Nc3;", p + " 0 11", -1.0},  // no result
        {p + " c9 \"*\";", p + " 0 11", -1.0},
        {p + " [0.7]", p + " 0 11", -1.0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto position = parseEpdLine(c.line, error);
        ASSERT_TRUE(position) << c.line;
        EXPECT_EQ(error, "");
        EXPECT_EQ(position->fen, c.fen) << c.line;
        EXPECT_EQ(position->whiteScore, c.score) << c.line;
    }
}

TEST(Epd, BlankAndCommentLinesAreSkippedAndOthersNamed) {
    for (const char* skipped : {"", "   ", "# a comment", "#"}) {
        std::string error;
        EXPECT_FALSE(parseEpdLine(skipped, error));
        EXPECT_EQ(error, "") << skipped;
    }
    for (const char* bad : {"[Event \"x\"]", "1. e4 e5", "8/8/8 w - -", "rnbqkbnr/pppppppp"}) {
        std::string error;
        EXPECT_FALSE(parseEpdLine(bad, error));
        EXPECT_EQ(error, std::string("not an EPD position: ") + bad);
    }
    EXPECT_TRUE(looksLikeEpd(std::string("# positions\n\n") + PLACEMENT + " [1.0]\n"));
    EXPECT_FALSE(looksLikeEpd("[Event \"Tarn\"]\n\n1. e4 e5 1-0\n"));
    EXPECT_FALSE(looksLikeEpd("1. e4 e5 *"));
    EXPECT_FALSE(looksLikeEpd(""));
}

}  // namespace
}  // namespace tarn::test
