#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/square_sets.h"

namespace tarn {

// What the pawns alone decide, for one placement of them: the rear-pawn ranks of every
// file, each side's pawn terms but the free-path bonus (which also looks at the pieces
// ahead) and the passed pawns that may earn it.
struct PawnStructure {
    SquareSet pawns[2] = {};  // the placement the values belong to, White's first
    bool filled = false;
    // Slot f + 1 for file f; slots 0 and 9 are the files beyond a and h.
    std::int8_t whiteRearPawnRank[10];
    std::int8_t blackRearPawnRank[10];
    std::int32_t pawnTerms[2];
    SquareSet passed[2];
};

// Pawn structures met before, by placement. A slot keeps the last placement hashed to it
// and is compared whole, so a hit is always the structure of these very pawns.
class PawnTable {
  public:
    explicit PawnTable(std::size_t entries);

    // The slot of the placement, holding it when `filled` and its pawns match; nullptr
    // when the table has no slots.
    PawnStructure* slotFor(SquareSet white, SquareSet black);

    std::size_t size() const { return slots_.size(); }

  private:
    std::vector<PawnStructure> slots_;
};

// Slots of the table each evaluation keeps: 16384 of 64 bytes, one megabyte.
inline constexpr std::size_t PAWN_TABLE_ENTRIES = 16384;

}  // namespace tarn
