#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

class Board;

// What a position line did to the board, and the problem to report.
struct PositionOutcome {
    // The board stands where the line put it: its start and its moves, or those
    // before the first that is not legal.
    bool set = false;
    std::optional<std::string> problem;
};

// "position startpos|fen FEN [moves M...]" on the board. The plies before a
// FEN's position count by its move number, so the evaluation knows the opening
// is over. A rejected start leaves the board as it was; a move that is not
// legal ends the list there, so the side to move is never one left over from
// an earlier position.
PositionOutcome setPosition(Board& board, std::string_view line);

// Plies from the initial position to a FEN's position by its move number and
// side to move: move 1 with white to move is 0, with black 1.
int pliesBeforeFen(std::string_view fen);

// The FEN's halfmove clock: plies since the last capture or pawn move; 0 when
// it gives none.
int halfmoveClockOfFen(std::string_view fen);

// Puts `plies` stand-ins for unknown earlier plies under the board's position:
// no repetition is looked for beyond them and no move is read from them. The
// last `quietPlies` of them stand for plies without a capture or a pawn move,
// so the fifty-move rule counts them.
void addEarlierPlies(Board& board, int plies, int quietPlies = 0);

}  // namespace tarn
