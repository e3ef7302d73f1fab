#pragma once

#include <cstdint>

#include "board/move.h"

namespace tarn {

class History;
class Search;

// A pawn move to its side's seventh or eighth rank.
inline bool reachesSeventh(const Move& m) {
    return m.piece == PAWN && (m.colour == WHITE ? m.to >= 48 : m.to <= 15);
}

// Sorts the list by the ordering's rule (sortMoves), then brings the move of the
// previous line at this ply, or else the hash move of this position, to the front.
void orderMoves(Search& search, MoveList& list, int ply, std::uint32_t keyLow,
                std::uint32_t keyHigh);

// The sort orderMoves uses: a top-down merge sort, so the sequence of
// comparisons (and so of random draws) is the same on every platform. Ties
// mark the moves they meet (OrderMark::TIED) and draw from the random generator.
void sortMoves(Move* moves, int count, const History& history);

}  // namespace tarn
