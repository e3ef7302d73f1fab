#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/move.h"

namespace tarn {

// Where alphaBeta searches less or more than its depth: the null move and
// extensions.

// Summed piece values of one colour's pieces but pawns, king included at its value.
int nonPawnMaterialOf(const Board& board, int colour, const std::int32_t pieceValues[6]);

// May the side to move pass the turn here? material is its non-pawn material.
bool nullMoveAllowed(const Board& board, int ply, bool inCheck, int material);

// Depth of the null-window search after a null move; 0 means quiescence. The
// reduction (beyond the ply passed) is 3 from depth 6 and 2 at depths 4 and 5:
// deep nodes keep enough depth after the larger cut, and below depth 4 nothing
// would be left.
int nullMoveDepth(int depth);

// Extra plies for the move just made (its entry is on top of the undo stack),
// found at ply (counted after the move) of an iteration of iterationDepth.
int extension(const Board& board, const Move& move, int ply, int iterationDepth, bool inCheck,
              bool threat, int moveCount, const std::int32_t pieceValues[6]);

}  // namespace tarn
