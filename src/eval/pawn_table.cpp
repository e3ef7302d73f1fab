#include "eval/pawn_table.h"

#include <bit>

namespace tarn {

PawnTable::PawnTable(std::size_t entries) : slots_(entries == 0 ? 0 : std::bit_floor(entries)) {}

PawnStructure* PawnTable::slotFor(SquareSet white, SquareSet black) {
    if (slots_.size() <= 1) return slots_.empty() ? nullptr : &slots_[0];
    // The high bits of a product by an odd constant depend on every bit of the set.
    const SquareSet mixed = (white * 0x9E3779B97F4A7C15ULL) ^ (black * 0xC2B2AE3D27D4EB4FULL);
    return &slots_[static_cast<std::size_t>(mixed >> (64 - std::countr_zero(slots_.size())))];
}

}  // namespace tarn
