#pragma once

#include <cstdint>
#include <string>

namespace tarn {

// The game-end codes that think leaves in the engine. Unscoped, with the
// codes' own numbers, since the tools and the protocols compare them as numbers.
enum GameState : std::int32_t {
    DRAW_BY_REPETITION = 0,
    STALEMATE = 1,
    BLACK_RESIGNS = 2,
    WHITE_MATES = 3,
    WHITE_RESIGNS = 4,
    BLACK_MATES = 5,
    GAME_GOES_ON = 7,
};

// The result line of a game-state code, with its line end; empty while the
// game goes on and for any other number.
std::string resultText(GameState gameState);

}  // namespace tarn
