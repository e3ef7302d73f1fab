/*
 * Tests PGN reading on text in the style of other programs, on input far too long to be a game,
 * and on records written here. Text goes through readPgnGames, which collects the games in order.
 * legalPrefix then replays a game's moves on a board, and a count equal to the number of moves
 * means that the whole game is legal. The last test closes the circle from playToolGame through
 * gameRecordText back to the reader.
 */
#include "games/pgn.h"

#include <gtest/gtest.h>

#include "games/game_record.h"
#include "games/pgn_games.h"
#include "games/san.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using PgnTest = TuningTest;

// A game as other programs write it: comments over lines, numbers before
// black's moves, glyphs, nested variations, a rest-of-line comment.
constexpr const char* STANDARD_PGN = R"([Event "Referee match"]
[Site "?"]
[White "sjeng"]
[Black "hoichess \"2\""]
[Result "0-1"]

1. d4 {book} 1... Nf6 {book
over two lines} 2. c4 e6 $1 3. Nf3 (3. Nc3 Bb4 (3... d5) 4. Qc2) 3...
Bb4+ 4. Bd2 Qe7 ; a comment to the end of the line, 5. Nc3
5. a3 Bxd2+ 6. Nbxd2 O-O 0-1

[Event "Second"]
[Result "1/2-1/2"]

1.e4 e5 2.Nf3 Nc6 1/2-1/2
)";

TEST_F(PgnTest, StandardGamesReadWithTagsMovesAndResults) {
    const std::vector<PgnGame> games = readPgnGames(STANDARD_PGN);
    ASSERT_EQ(games.size(), 2u);
    // The backslashes that protect the inner quotes belong to the PGN text and are removed on
    // reading.
    EXPECT_EQ(games[0].tag("Black"), "hoichess \"2\"");
    EXPECT_EQ(games[0].tag("Result"), "0-1");
    EXPECT_EQ(games[0].result, "0-1");
    // Moves inside variations and comments are left out, among them the Nc3 that follows the
    // semicolon.
    const std::vector<std::string> moves = {"d4",  "Nf6", "c4", "e6",    "Nf3",   "Bb4+",
                                            "Bd2", "Qe7", "a3", "Bxd2+", "Nbxd2", "O-O"};
    EXPECT_EQ(games[0].moves, moves);
    EXPECT_EQ(legalPrefix(games[0]), moves.size());
    EXPECT_EQ(games[1].tag("Event"), "Second");
    EXPECT_EQ(games[1].moves, (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
    EXPECT_EQ(games[1].result, "1/2-1/2");
}

// A file that is no PGN (one endless word, a game that never ends) keeps no more than
// any real game needs.
TEST_F(PgnTest, EndlessWordsAndGamesAreCutToWhatARealGameHolds) {
    const std::vector<PgnGame> word =
        readPgnGames("[White \"" + std::string(100000, 'w') + "\"]\n" + std::string(100000, 'x'));
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(word[0].tag("White").size(), 4096u);
    // The reader does not judge moves, so the endless word still counts as one, cut to 255
    // characters.
    ASSERT_EQ(word[0].moves.size(), 1u);
    EXPECT_EQ(word[0].moves[0].size(), 255u);
    std::string moves;
    // Four moves repeated 15000 times make 60000, three times what is kept.
    for (int i = 0; i < 15000; ++i) moves += "Nf3 Nf6 Ng1 Ng8 ";
    const std::vector<PgnGame> endless = readPgnGames(moves + "1/2-1/2");
    ASSERT_EQ(endless.size(), 1u);
    EXPECT_EQ(endless[0].moves.size(), 20000u);
    // The result stands after the dropped moves, so the reader has to go on to the game's end once
    // its limit is reached.
    EXPECT_EQ(endless[0].result, "1/2-1/2");
}

TEST_F(PgnTest, PlayedGamesWriteAsPgnAndReadBack) {
    GameSettings settings;
    settings.depth = 1;
    // A start's moves are written as part of the game, so the random start is numbered from 1. The
    // FEN start has Black to move in move 12, which is written with three dots.
    const struct {
        GameStart start;
        const char* firstMoves;
    } cases[] = {
        {randomStart(7, 6), "1. "},
        {{"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 12", {}}, "12... "},
    };
    for (const auto& c : cases) {
        const PlayedGame game = playToolGame({}, {}, c.start, settings);
        const std::string text = gameRecordText({.event = "E", .round = 3}, c.start, game);
        // Two records back to back show that one ends cleanly enough for the next to be found; the
        // second is the one examined.
        const std::vector<PgnGame> games = readPgnGames(text + text);
        ASSERT_EQ(games.size(), 2u);
        const PgnGame& read = games[1];
        EXPECT_EQ(read.tag("Round"), "3");
        EXPECT_EQ(read.tag("Result"), game.result);
        EXPECT_EQ(read.result, game.result);
        // A start without a FEN writes no position, and a missing tag must then read as an empty
        // string.
        EXPECT_EQ(read.tag("FEN"), c.start.fen);
        EXPECT_EQ(read.moves.size(), c.start.moves.size() + game.moves.size());
        EXPECT_EQ(legalPrefix(read), read.moves.size());
        EXPECT_NE(text.find("\n\n" + std::string(c.firstMoves)), std::string::npos);
        for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), 79u);
    }
}

}  // namespace
}  // namespace tarn::test
