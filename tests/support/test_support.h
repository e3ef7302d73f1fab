#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace tarn::test {

// A board set up from a FEN; fails the running test when the FEN is rejected.
std::unique_ptr<Board> boardFromFen(std::string_view fen);

// Sets an existing board up from a FEN (an Engine's board, say).
void setUp(Board& board, std::string_view fen);

// The board after the coordinate moves of a line (blank-separated) from a FEN;
// "null" passes the turn.
std::unique_ptr<Board> boardAfter(std::string_view fen, std::string_view moves);

// The coordinate texts of a list, in its order.
std::vector<std::string> moveTexts(const MoveList& list);

// The move of the list with this coordinate text; fails the running test when absent.
Move findMove(const MoveList& list, std::string_view text);

// A knight's move between two squares, for tables that store moves as they are.
Move knightMove(int from, int to);

// Everything a reader of the board can see (occupied squares, kings, side, rights,
// en-passant file, key, undoCount) as text, to compare two states.
std::string describe(const Board& board);

// What a random-game walk shows its caller: each position before its ply is
// played, the move drawn there before it is made, and the last position of each game.
struct RandomGameHooks {
    std::function<void(Board&)> position = {};
    std::function<void(const Move&)> chosen = {};
    std::function<void(Board&)> gameEnd = {};
};

// Plays `games` games from the initial position, each move drawn uniformly from the
// legal moves with `random`; a game ends after `plies` plies or where no move is left.
// The walk stops at the first fatal failure of the running test.
void walkRandomGames(std::mt19937& random, int games, int plies, const RandomGameHooks& hooks);

// Calls visit at every node of the tree of legal moves below the board, depth plies deep;
// the board is as it was afterwards.
void walkTree(Board& board, int depth, const std::function<void(Board&)>& visit);

// The lines of a text, without their line ends; a last line without one counts.
std::vector<std::string> linesOf(std::string_view text);

struct CommandRun {
    std::string output;
    int status;  // the exit status; -1 when the command did not exit by itself
};

// Runs a shell command to its end; what it printed on standard output.
CommandRun runCommand(const std::string& command);

}  // namespace tarn::test
