#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/evaluation_parameters.h"
#include "fitting/epd.h"
#include "games/pgn.h"

namespace tarn {

class Engine;

// A quiet position with the result of its game (White's score: 1, 0.5 or 0),
// as small as the evaluation allows: the mailbox, the kings, the side to move
// and the plies since the initial position (the opening condition).
struct TrainingPosition {
    std::int8_t pieces[64];
    std::int8_t colours[64];
    std::int8_t kingSquare[2];
    std::int8_t sideToMove;
    std::int16_t plies;
    float result;
};

// Which positions of a game are taken.
struct PositionFilter {
    // The first plies of each game (counted from its start) are left out.
    int skipPlies = 8;
};

// What became of a game. One cut short at a move that is not legal (or not a
// move, as the summary lines after the last game of "test"'s log) gives the
// positions before that move.
enum class GameUse { USED, CUT_SHORT, NO_RESULT, BAD_START };

// Collects the game's positions: each one after the skipped plies whose side
// to move is not in check is resolved by the quiescence engine, and the
// position at the end of its principal variation is taken, unless that is in
// check or the score is a mate. A game without a result takes its result from
// a final mate or stalemate, or is not used; so does one cut short.
GameUse collectPositions(const PgnGame& game, Engine& engine, const PositionFilter& filter,
                         std::vector<TrainingPosition>& positions);

// What became of an EPD line's position: taken, or left out for want of a
// result, as impossible, or because it is in check (or its resolution ends in
// check or a mate score).
enum class EpdUse { USED, NO_RESULT, BAD_POSITION, NOT_QUIET };

// The position resolved by the quiescence search as a game's positions are, on
// a board the caller keeps for this (a board is costly to build).
EpdUse collectEpdPosition(const EpdPosition& epd, Board& board, Engine& engine,
                          std::vector<TrainingPosition>& positions);

// The position as an EPD line that tune reads back: the four fields (no castling,
// no en passant: the evaluation sees neither), its move number and its result,
// "r1bq.../... w - - fmvn 12; c9 \"1-0\";".
std::string epdLineOf(const TrainingPosition& position);

// White's score of a result token, or a negative number for none.
double whiteScoreOf(const std::string& result);

// The board's position with a result; and the position as the evaluation reads
// it, on a board kept for this purpose.
TrainingPosition snapshotOf(const Board& board, double result);
void loadPosition(const TrainingPosition& position, Board& board);

}  // namespace tarn
