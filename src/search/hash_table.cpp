/*
 * Keeps search results in a fixed array of two-word slots, read and written without locks. A store
 * packs move, score, depth and bound into one data word and writes it beside a check word, the key
 * xor that data. A probe xors the two again and accepts the entry only if its full key comes back.
 * The low key half picks the slot, so positions sharing an index displace each other.
 */
#include "search/hash_table.h"

#include <algorithm>

namespace tarn {

namespace {

// Field widths of a packed move, low bits first.
struct Field {
    std::int8_t Move::*member;
    int bits;
};

// The order and widths here are the packed format; packing and unpacking both walk this table, so
// a change reaches both.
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
        // With to 28 and from 12, the first two fields give 28 + 12 * 64 = 796.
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
        // No sign is restored, so a field survives only as a non-negative value within its width.
        move.*field.member = static_cast<std::int8_t>((packed >> shift) & mask);
        shift += field.bits;
    }
    return move;
}

Move HashEntry::move() const {
    return unpackMove(packedMove);
}

namespace {

std::uint64_t keyOf(std::uint32_t keyLow, std::uint32_t keyHigh) {
    return keyLow | std::uint64_t{keyHigh} << 32;
}

std::uint64_t dataOf(const HashEntry& entry) {
    // The score passes through 16 unsigned bits because a negative one would otherwise extend its
    // sign over depth and bound: -5 is kept as 65531.
    return entry.packedMove | std::uint64_t{static_cast<std::uint16_t>(entry.score)} << 32 |
           std::uint64_t{entry.depth} << 48 |
           std::uint64_t{static_cast<std::uint8_t>(entry.bound)} << 56;
}

HashEntry entryOf(std::uint64_t key, std::uint64_t data) {
    HashEntry entry;
    entry.keyLow = static_cast<std::uint32_t>(key);
    entry.keyHigh = static_cast<std::uint32_t>(key >> 32);
    entry.packedMove = static_cast<std::uint32_t>(data);
    entry.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> 32));
    entry.depth = static_cast<std::uint8_t>(data >> 48);
    entry.bound = static_cast<std::int8_t>(static_cast<std::uint8_t>(data >> 56));
    return entry;
}

}  // namespace

HashTable::HashTable(std::int32_t size)
    : slots_(static_cast<std::size_t>(std::max(size, 0))), size_(std::max(size, 0)) {}

// The fixed size is a power of two, so the modulo is a mask.
std::uint32_t HashTable::indexOf(std::uint32_t keyLow) const {
    const auto size = static_cast<std::uint32_t>(size_);
    // A size of 1000 sends key 2500 to index 500. Size 0 would pass the mask test and return the
    // key itself, so callers must rule it out first.
    return (size & (size - 1)) == 0 ? keyLow & (size - 1) : keyLow % size;
}

HashEntry HashTable::at(std::uint32_t index) const {
    const Slot& slot = slots_[index];
    const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
    // Relaxed loads suffice: if the words come from writes with different data, the xor no longer
    // yields the key stored.
    return entryOf(slot.check.load(std::memory_order_relaxed) ^ data, data);
}

// Another position is always replaced; the same one only by a search at least as deep.
void HashTable::store(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score,
                      const Move& move, int bound) {
    if (size_ == 0) return;
    const std::uint32_t index = indexOf(keyLow);
    const HashEntry old = at(index);
    const auto newDepth = static_cast<std::uint8_t>(depth);
    // Equal depth overwrites too, so the newer result wins; an empty slot has depth 0 and gives
    // way to any store.
    if (old.depth <= newDepth || old.keyHigh != keyHigh || old.keyLow != keyLow) {
        HashEntry entry;
        entry.keyLow = keyLow;
        entry.keyHigh = keyHigh;
        entry.depth = newDepth;
        entry.score = static_cast<std::int16_t>(score);
        entry.bound = static_cast<std::int8_t>(bound);
        entry.packedMove = packMove(move);
        const std::uint64_t data = dataOf(entry);
        Slot& slot = slots_[index];
        slot.check.store(keyOf(keyLow, keyHigh) ^ data, std::memory_order_relaxed);
        slot.data.store(data, std::memory_order_relaxed);
    }
}

void HashTable::storeNoMove(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score,
                            int bound) {
    // The default move only fills the field, so readers must check it before playing it.
    store(keyLow, keyHigh, depth, score, Move{}, bound);
}

std::optional<HashEntry> HashTable::probe(std::uint32_t keyLow, std::uint32_t keyHigh) const {
    if (size_ == 0) return std::nullopt;
    const HashEntry entry = at(indexOf(keyLow));
    if (entry.keyLow != keyLow || entry.keyHigh != keyHigh) return std::nullopt;
    return entry;
}

void HashTable::clear() {
    for (Slot& slot : slots_) {
        slot.check.store(0, std::memory_order_relaxed);
        slot.data.store(0, std::memory_order_relaxed);
    }
}

}  // namespace tarn
