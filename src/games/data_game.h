#pragma once

#include <vector>

#include "board/board.h"
#include "games/match_game.h"
#include "games/match_player.h"
#include "training/packed_position.h"

namespace tarn {

// Is the position before `move` one to learn from? Not when the mover is in check,
// the move captures or promotes (the score then rests on the exchange, not the
// position), or its score is a mate.
bool keepsPosition(const Board& board, const Move& move, int score);

// Plies since the last capture or pawn move, as far back as the board's game goes.
int halfmoveClockOf(const Board& board);

// The positions a game kept, labelled with its result.
struct DataGame {
    PlayedGame played;
    std::vector<PackedPosition> positions;
};

// A game of the player against itself under the tools' rules (playToolGame), with
// each kept position of the engines' moves and the search's score from White's side;
// the start's own moves are not the engines' and give none. A game without a result
// (a start that is no position) keeps nothing.
DataGame playDataGame(const MatchPlayer& player, const GameStart& start,
                      const GameSettings& settings);

}  // namespace tarn
