#pragma once

#include <optional>
#include <span>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// The generated legal move with the squares and promotion piece of `move`: the
// move as this position makes it, whatever else `move` carries.
std::optional<Move> findLegalMove(const Board& board, const Move& move);

// Is `move` one of the legal moves of the board (squares and promotion piece)?
bool isLegalMove(const Board& board, const Move& move);

// `move` when it is legal here, else the first generated move: the last guard
// before an answer reaches the board or a GUI. The empty move only where there
// is no legal move.
Move legalOrFirstMove(const Board& board, const Move& move);

// How many moves from the start of `line` can be played in turn from the
// board's position: the line up to its first move that is not legal in the
// position it reaches. A line copied from stale table rows may hold moves of
// another position, and whoever prints it shows only this prefix.
int legalPrefix(const Board& board, std::span<const Move> line);

}  // namespace tarn
