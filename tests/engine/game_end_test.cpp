#include "engine/game_end.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "search_fixture.h"

namespace tarn::test {
namespace {

// Mates are announced from the board: 10000 only for a move that mates, -10000
// only for a side with no legal move; otherwise they read like any mate score.
TEST(GameStateAfter, CodesByScoreMoveAndSideToMove) {
    constexpr const char* BARE_BLACK = "4k3/8/8/8/8/8/8/4K3 b - - 0 1";
    constexpr const char* BARE_WHITE = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    constexpr const char* ROOK_TO_MATE = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";
    constexpr const char* BLACK_ESCAPES = "7k/8/6K1/8/8/8/8/R7 b - - 1 1";
    struct Case {
        const char* fen;
        const char* move;  // "" for the empty move
        int score;
        GameState code;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "", -10000, BLACK_MATES},
        {"r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "", -10000,
         WHITE_MATES},
        {BLACK_ESCAPES, "h8g8", -10000, BLACK_RESIGNS},
        {BLACK_ESCAPES, "", -10000, BLACK_RESIGNS},
        {ROOK_TO_MATE, "a1a8", 10000, WHITE_MATES},
        {"r7/8/8/8/8/6k1/8/7K b - - 0 1", "a8a1", 10000, BLACK_MATES},
        {ROOK_TO_MATE, "a1a7", 10000, GAME_GOES_ON},
        {BARE_BLACK, "e8d8", -9998, BLACK_RESIGNS},
        {BARE_WHITE, "e1d1", -9000, WHITE_RESIGNS},
        {BARE_WHITE, "e1d1", -8999, GAME_GOES_ON},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", 0, STALEMATE},
        {BARE_BLACK, "e8d8", 0, GAME_GOES_ON},
        {BARE_WHITE, "e1d1", 9500, GAME_GOES_ON},
    };
    for (const Case& c : cases) {
        const auto board = boardFromFen(c.fen);
        Move result;
        if (*c.move != '\0') result = findMove(board->generateMoves(), c.move);
        result.score = static_cast<std::int16_t>(c.score);
        EXPECT_EQ(gameStateAfter(*board, result), c.code) << c.fen << " " << c.move;
    }
}

// The third occurrence of the position before the last ply is a draw, a
// normal score and a real move notwithstanding.
TEST(GameStateAfter, ThirdOccurrenceOfThePositionBeforeTheLastPlyIsADraw) {
    const std::string shuffle = "g1f3 g8f6 f3g1 f6g8 ";
    const struct {
        std::string moves;
        GameState code;
    } cases[] = {
        {"", GAME_GOES_ON},
        {shuffle + shuffle, GAME_GOES_ON},
        {shuffle + shuffle + shuffle, DRAW_BY_REPETITION},
    };
    for (const auto& c : cases) {
        const auto board = boardAfter(START_FEN, c.moves);
        Move result = board->generateMoves()[0];
        result.score = 15;
        EXPECT_EQ(gameStateAfter(*board, result), c.code) << c.moves;
    }
}

using GameEndOfThink = SearchFixture;

// quiescence scores a mate at any ply: here 10000 comes at depth 4 from a mate
// four moves away. The game goes on and the move is played.
TEST_F(GameEndOfThink, AMateScoreWithoutMateOnTheBoardIsNoClaim) {
    position("8/7p/Q7/1p6/8/8/1k6/1N1K4 w - - 0 1");
    const Move move = think(*engine, 180000, 12);
    EXPECT_EQ(moveToText(move), "a6b5");
    EXPECT_EQ(move.score, 10000);
    EXPECT_EQ(engine->depth, 4);
    EXPECT_EQ(engine->gameState, GAME_GOES_ON);
}

// -10000 for black while h8g8 is legal: black resigns, nobody has mated.
TEST_F(GameEndOfThink, MinusMateWithALegalMoveIsAResignation) {
    position("7k/8/5K2/8/8/8/8/R7 w - - 0 1");
    play("f6g6");
    const Move move = think(*engine, 180000, 3);
    EXPECT_EQ(move.score, -10000);
    EXPECT_EQ(engine->gameState, BLACK_RESIGNS);
    EXPECT_EQ(resultText(engine->gameState), "1-0 {Black resigns}\n");
}

// Loyd's stalemate in ten moves, and a mate: no time at all still ends the game.
TEST_F(GameEndOfThink, ARootWithoutAMoveEndsTheGameWhateverTheClock) {
    engine->search->clock = [this] { return now += 1000; };
    struct Case {
        const char* moves;
        GameState code;
    };
    const Case cases[] = {
        {"e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 "
         "f7g6 c8e6",
         STALEMATE},
        {"f2f3 e7e5 g2g4 d8h4", BLACK_MATES},
    };
    for (const Case& c : cases) {
        for (const int timeLimit : {0, 1, 5000}) {
            position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
            play(c.moves);
            engine->gameState = GAME_GOES_ON;
            const Move move = think(*engine, timeLimit, 12);
            EXPECT_TRUE(move.isEmpty());
            EXPECT_EQ(engine->gameState, c.code) << c.moves << " " << timeLimit;
        }
    }
}

}  // namespace
}  // namespace tarn::test
