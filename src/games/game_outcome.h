#pragma once

#include <string>

namespace tarn {

// How a game between the tools' engine 1 and engine 2 ended.
enum class GameOutcome { ENGINE1_WON, ENGINE2_WON, DRAW, UNFINISHED };

// A game's PGN result ("1-0", "0-1", "1/2-1/2", "*" for unfinished) as engine
// 1's outcome.
GameOutcome outcomeOf(const std::string& result, bool engine1White);

}  // namespace tarn
