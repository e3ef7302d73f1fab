#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tuning/match_game.h"

namespace tarn {

// A start from the initial position after `plies` random legal moves, drawn
// from the seed's own generator (not the process-wide one); a move that would
// end the game is not drawn.
GameStart randomStart(std::uint32_t seed, int plies);

// Event, Site, Date (of `started`), Round, White and Black.
std::vector<std::pair<std::string, std::string>> matchGameTags(const std::string& event,
                                                               const std::tm& started, int round,
                                                               const std::string& white,
                                                               const std::string& black);

// The PGN record of a played game: the given tags (Event, Round, players ...),
// then Result, SetUp and FEN when the game starts from a FEN; the start moves
// and the game's moves in SAN, each with the mover's clock after it when the game
// had one ({[%clk 0:00:09.874]}), the way it ended as a comment, and the result.
std::string gameRecordText(std::vector<std::pair<std::string, std::string>> tags,
                           const GameStart& start, const PlayedGame& game);

}  // namespace tarn
