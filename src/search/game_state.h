#pragma once

#include <string>

namespace tarn {

// Game-state codes: the game-end decision after each think.
inline constexpr int DRAW_BY_REPETITION = 0;
inline constexpr int STALEMATE = 1;
inline constexpr int BLACK_RESIGNS = 2;
inline constexpr int WHITE_MATES = 3;
inline constexpr int WHITE_RESIGNS = 4;
inline constexpr int BLACK_MATES = 5;
inline constexpr int GAME_GOES_ON = 7;

// The result line of a game-state code, with its line end; empty while the game goes on.
std::string resultText(int gameState);

}  // namespace tarn
