#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "games/match_game.h"

namespace tarn {

// A start from the initial position after `plies` random legal moves, drawn
// from the seed's own generator (not the process-wide one); a move that would
// end the game is not drawn.
GameStart randomStart(std::uint32_t seed, int plies);

// What a record's tags tell besides the result.
struct RecordHeader {
    std::string event{};
    std::tm started{};
    int round = 1;
    std::string white{};
    std::string black{};
    // Tags of the game's own after the players' (a clock's TimeControl).
    std::vector<std::pair<std::string, std::string>> more{};
};

// The PGN record of a played game, in the form its rules give: the tags Event,
// Site, Date (of `started`), Round, White, Black, the header's own, Result, then
// as the form has them Time, or SetUp and FEN when the game starts from a FEN;
// the moves (the start's moves first where the form has them), each with the
// mover's clock after it when the game had one ({[%clk 0:00:09.874]}), the way it
// ended as a comment where the form has it, and the result.
std::string gameRecordText(const RecordHeader& header, const GameStart& start,
                           const PlayedGame& game, const RecordForm& form = TOOL_RULES.record);

}  // namespace tarn
