#include <gtest/gtest.h>

#include "search/game_end.h"
#include "search/game_state.h"
#include "search_fixture.h"

namespace tarn::test {
namespace {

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
        int code;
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
