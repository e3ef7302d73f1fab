/*
 * Turns a PGN result, given from White's side, into engine 1's outcome.
 */
#include "games/game_outcome.h"

namespace tarn {

GameOutcome outcomeOf(const std::string& result, bool engine1White) {
    if (result == "1/2-1/2") return GameOutcome::DRAW;
    if (result != "1-0" && result != "0-1") return GameOutcome::UNFINISHED;
    // "0-1" with engine 1 as Black compares false with false, so engine 1 won.
    return (result == "1-0") == engine1White ? GameOutcome::ENGINE1_WON : GameOutcome::ENGINE2_WON;
}

}  // namespace tarn
