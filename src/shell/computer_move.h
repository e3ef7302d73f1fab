#pragma once

#include "board/move.h"
#include "shell/limits.h"

namespace tarn {

class Board;
class Engine;

// Is `move` one of the legal moves of the board?
bool isLegalMove(Board& board, const Move& move);

// think, guarded so that a move is never one of another position: an answer
// that is not legal here is searched again on a cleared hash table, and if
// still not legal, replaced by the first legal move. The empty move stays
// (think returns it when the game is over).
Move thinkLegalMove(Engine& engine, const SearchLimits& limits);

}  // namespace tarn
