#pragma once

#include "board/legal_line.h"
#include "board/move.h"
#include "shell/limits.h"

namespace tarn {

class Board;
class Engine;

// The computer's side while it plays neither colour.
inline constexpr int NO_SIDE = 2;

// think, with a last guard before a move reaches the board or a GUI: an answer
// that is not legal here is replaced by the first legal move. The empty move
// stays only where there is no legal move.
Move thinkLegalMove(Engine& engine, const SearchLimits& limits);

}  // namespace tarn
