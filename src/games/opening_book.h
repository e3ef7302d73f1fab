#pragma once

#include <optional>
#include <string>
#include <vector>

#include "games/match_game.h"

namespace tarn {

// The starts of a match's games from an opening file, by its ending: ".pgn" a
// book of games, each giving its start (its FEN tag, or the initial position)
// and its first `plies` moves (fewer when the game has fewer); ".epd" positions,
// their four fields each, the clocks taken as 0 and 1; anything else a FEN a
// line. Blank lines and '#' lines are skipped in the last two. The reason when
// the file is not a regular file or cannot be read, holds no start, or a
// position or move in it is bad, or a start leaves no legal move.
std::optional<std::string> readOpeningBook(const std::string& path, int plies,
                                           std::vector<GameStart>& starts);

}  // namespace tarn
