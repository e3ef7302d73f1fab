#include "eval/pawn_table.h"

#include <bit>

namespace tarn {

PawnTable::PawnTable(std::size_t entries) : slots_(entries == 0 ? 0 : std::bit_floor(entries)) {}

PawnStructure* PawnTable::slotFor(SquareSet white, SquareSet black) {
    if (slots_.empty()) return nullptr;
    // Odd multipliers carry the bits of both sets to the high bits of the products, and the
    // shift brings them down to the bits the index takes.
    const SquareSet mixed = (white * 0x9E3779B97F4A7C15ULL) ^ (black * 0xC2B2AE3D27D4EB4FULL);
    return &slots_[static_cast<std::size_t>((mixed ^ (mixed >> 29)) & (slots_.size() - 1))];
}

}  // namespace tarn
