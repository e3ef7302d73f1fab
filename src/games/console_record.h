#pragma once

#include <ctime>
#include <string>

#include "games/match_game.h"

namespace tarn {

// The record of a game of the console's tools, as their logs hold it: the
// "Tarnis Test" tags with the Time tag, coordinate moves four numbers a line and
// the result, no line end.
std::string consoleRecordText(const std::tm& started, int round, const std::string& white,
                              const std::string& black, const PlayedGame& game);

}  // namespace tarn
