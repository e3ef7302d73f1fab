#pragma once

#include <string_view>

namespace tarn {

// Who ends a self-play game.
enum class GameJudge {
    // Each engine's own think, by the game-state code it leaves: a resignation,
    // a mate it sees, a repetition or a stalemate.
    ENGINES,
    // The board's rules before every move (mate, stalemate, threefold repetition,
    // the fifty-move rule, insufficient material), a resignation on a mate score
    // and adjudication when both sides' scores agree.
    BOARD,
};

enum class MoveNotation { COORDINATE, SAN };

// How a game's record is written.
struct RecordForm {
    MoveNotation notation;
    // Four move numbers a line, every move followed by a blank and the result
    // straight after the last one; otherwise lines of at most 79 characters.
    bool fourMovesALine;
    // A Time tag after the Result tag.
    bool timeTag;
    // SetUp and FEN tags for a start from a FEN, and the start's moves in the move
    // text, numbered from there; otherwise the moves are numbered from 1 as White's.
    bool startInRecord;
    // How the game ended, as a comment before the result.
    bool endingComment;
    // A line end and an empty line after the result, so that records can follow
    // each other as they are; otherwise the writer of the log separates them.
    bool closingEmptyLine;
    // tarn-tool match's records: a Termination tag, and after each move its note "{+0.25/12
    // 0.531s}" (the time only for a game on a clock, so that a game at fixed nodes or depth keeps
    // the same record).
    bool notes;
};

// What sets the console's tools (test, evolution) apart from tarn-tool's
// selfplay and match: how their games end and how they are written. The
// game itself, its limits and its record's writer are shared.
struct GameRules {
    GameJudge judge;
    // Once the mover has thought at this ply the game stops with this result, the
    // move not made: unfinished for the console's tools (whose last think still
    // counts in the history tables), a draw for tarn-tool's.
    int plyLimit;
    std::string_view plyLimitResult;
    // Whether the time per move is also a soft limit after which no iteration
    // starts; the console's search runs on to its deadline.
    bool softTimePerMove;
    RecordForm record;
};

// 120 moves a side.
inline constexpr GameRules CONSOLE_RULES{
    GameJudge::ENGINES,
    240,
    "*",
    false,
    {MoveNotation::COORDINATE, true, true, false, false, false, false}};
// 150 moves a side.
inline constexpr GameRules TOOL_RULES{GameJudge::BOARD,
                                      300,
                                      "1/2-1/2",
                                      true,
                                      {MoveNotation::SAN, false, false, true, true, true, false}};

}  // namespace tarn
