/*
 * Pins the exact result text of the listed game states, final newline included, and the empty
 * string for a game that goes on and for numbers outside the named codes.
 */
#include "engine/game_state.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(ResultText, EveryCodeAndTheNumbersThatAreNone) {
    const struct {
        GameState code;
        const char* text;
    } cases[] = {
        {DRAW_BY_REPETITION, "1/2-1/2 {Draw by repetition}\n"},
        {STALEMATE, "1/2-1/2 {Stalemate}\n"},
        {BLACK_RESIGNS, "1-0 {Black resigns}\n"},
        {WHITE_MATES, "1-0 {White mates}\n"},
        {WHITE_RESIGNS, "0-1 {White resigns}\n"},
        {BLACK_MATES, "0-1 {Black mates}\n"},
        {GAME_GOES_ON, ""},
        {static_cast<GameState>(6), ""},
        {static_cast<GameState>(-1), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resultText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace tarn
