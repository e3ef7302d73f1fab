#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// "position startpos|fen FEN [moves M...]" on the board. The plies before a
// FEN's position count by its move number, so the evaluation knows the opening
// is over. Returns the problem when the FEN is rejected or a move is not legal;
// the board is then left as it was.
std::optional<std::string> setPosition(Board& board, std::string_view line);

// Plies from the initial position to a FEN's position by its move number and
// side to move: move 1 with white to move is 0, with black 1.
int pliesBeforeFen(std::string_view fen);

// Puts `plies` stand-ins for unknown earlier plies under the board's position:
// no repetition is looked for beyond them and no move is read from them.
void addEarlierPlies(Board& board, int plies);

}  // namespace tarn
