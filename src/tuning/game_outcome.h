#pragma once

namespace tarn {

// How a game between the tools' engine 1 and engine 2 ended.
enum class GameOutcome { ENGINE1_WON, ENGINE2_WON, DRAW, UNFINISHED };

}  // namespace tarn
