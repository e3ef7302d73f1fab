#pragma once

#include <cstdint>

#include "board/move.h"

namespace tarn {

class Search;

// A pawn move to its side's seventh or eighth rank.
inline bool reachesSeventh(const Move& m) {
    return m.piece == PAWN && (m.colour == WHITE ? m.to >= 48 : m.to <= 15);
}

// Negative when a comes first, positive when b does; never 0. May overwrite
// the score of both moves and draws from the random generator on ties.
int compareMoves(Move& a, Move& b);

// Sorts the list with compareMoves, then brings the move of the previous line
// at this ply, or else the hash move of this position, to the front.
void orderMoves(Search& search, MoveList& list, int ply, std::uint32_t keyLow,
                std::uint32_t keyHigh);

// The sort orderMoves uses: a top-down merge sort, so the sequence of
// comparisons (and so of random draws) is the same on every platform.
void sortMoves(Move* moves, int count);

}  // namespace tarn
