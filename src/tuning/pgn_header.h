#pragma once

#include <ctime>
#include <iosfwd>
#include <string>

#include "tuning/game_outcome.h"

namespace tarn {

// The game's result as a PGN Result tag and termination marker give it:
// "1-0", "0-1", "1/2-1/2", or "*" for an unfinished game.
const char* pgnResult(GameOutcome outcome, bool engine1White);

// The eight tag lines and the empty line that open a record of the test or
// evolution tool.
void writeGameHeader(std::ostream& pgn, const std::tm& started, int round, const std::string& white,
                     const std::string& black, const char* result);

// A whole game record: the header, the moves as playGame wrote them and the
// termination marker. The separators between records supply its line ends.
std::string gameRecord(const std::tm& started, int round, const std::string& white,
                       const std::string& black, const std::string& moves, const char* result);

}  // namespace tarn
