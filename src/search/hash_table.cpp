#include "search/hash_table.h"

#include <algorithm>

namespace tarn {

namespace {

// Field widths of a packed move, low bits first.
struct Field {
    std::int8_t Move::*member;
    int bits;
};

constexpr Field packedFields[] = {
    {&Move::to, 6},
    {&Move::from, 6},
    {&Move::piece, 3},
    {&Move::colour, 2},
    {&Move::promotionPiece, 3},
    {&Move::castle, 2},
    {&Move::capturedPiece, 3},
    {&Move::targetColour, 2},
    {&Move::isCapture, 1},
    {&Move::isPromotion, 1},
    {&Move::givesCheck, 1},
};

}  // namespace

std::uint32_t packMove(const Move& move) {
    std::uint32_t packed = 0;
    int shift = 0;
    for (const Field& field : packedFields) {
        const auto mask = (1u << field.bits) - 1u;
        packed |= (static_cast<std::uint32_t>(move.*field.member) & mask) << shift;
        shift += field.bits;
    }
    return packed;
}

Move unpackMove(std::uint32_t packed) {
    Move move;
    int shift = 0;
    for (const Field& field : packedFields) {
        const auto mask = (1u << field.bits) - 1u;
        move.*field.member = static_cast<std::int8_t>((packed >> shift) & mask);
        shift += field.bits;
    }
    return move;
}

Move HashEntry::move() const {
    return unpackMove(packedMove);
}

HashTable::HashTable(std::int32_t size)
    : entries_(static_cast<std::size_t>(std::max(size, 0))), size_(std::max(size, 0)) {}

// The fixed size is a power of two, so the modulo is a mask.
std::uint32_t HashTable::indexOf(std::uint32_t keyLow) const {
    const auto size = static_cast<std::uint32_t>(size_);
    return (size & (size - 1)) == 0 ? keyLow & (size - 1) : keyLow % size;
}

// Another position is always replaced; the same one only by a search at least as deep.
void HashTable::store(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score,
                      const Move& move, int bound) {
    if (size_ == 0) return;
    HashEntry& entry = entries_[indexOf(keyLow)];
    const auto newDepth = static_cast<std::uint8_t>(depth);
    if (entry.depth <= newDepth || entry.keyHigh != keyHigh || entry.keyLow != keyLow) {
        entry.keyLow = keyLow;
        entry.keyHigh = keyHigh;
        entry.depth = newDepth;
        entry.score = static_cast<std::int16_t>(score);
        entry.bound = static_cast<std::int8_t>(bound);
        entry.packedMove = packMove(move);
    }
}

void HashTable::storeNoMove(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score,
                            int bound) {
    store(keyLow, keyHigh, depth, score, Move{}, bound);
}

const HashEntry* HashTable::probe(std::uint32_t keyLow, std::uint32_t keyHigh) const {
    if (size_ == 0) return nullptr;
    const HashEntry& entry = entries_[indexOf(keyLow)];
    return entry.keyLow == keyLow && entry.keyHigh == keyHigh ? &entry : nullptr;
}

void HashTable::clear() {
    std::fill(entries_.begin(), entries_.end(), HashEntry{});
}

}  // namespace tarn
