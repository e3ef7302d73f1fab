#pragma once

#include <cstdint>
#include <memory>

#include "board/large_table.h"
#include "board/move.h"

namespace tarn {

// Kinds of stored score.
inline constexpr std::int8_t LOWER_BOUND = 1;
inline constexpr std::int8_t EXACT_BOUND = 2;
inline constexpr std::int8_t UPPER_BOUND = 3;

inline constexpr std::int32_t HASH_TABLE_SIZE = 1048576;

// One remembered position: 16 bytes, the move packed into 32 bits.
struct HashEntry {
    std::uint32_t keyLow = 0;
    std::uint32_t keyHigh = 0;
    std::uint32_t packedMove = 0;
    std::int16_t score = 0;
    std::uint8_t depth = 0;
    std::int8_t bound = 0;

    // The stored move, with score 0.
    Move move() const;
};

// Every field of a move but its score in 30 bits, and back.
std::uint32_t packMove(const Move& move);
Move unpackMove(std::uint32_t packed);

// The transposition table: one entry per index, no buckets.
class HashTable {
  public:
    explicit HashTable(std::int32_t size = HASH_TABLE_SIZE);

    void store(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score, const Move& move,
               int bound);
    void storeNoMove(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score, int bound);
    // The entry of this key, or nullptr when its index holds another position.
    const HashEntry* probe(std::uint32_t keyLow, std::uint32_t keyHigh) const;
    void clear();
    // Starts loading the entry of this key into the cache; changes nothing.
    void prefetch(std::uint32_t keyLow) const {
        if (size_ != 0) __builtin_prefetch(&entries_[indexOf(keyLow)]);
    }

    std::int32_t size() const { return size_; }
    const HashEntry& at(std::uint32_t index) const { return entries_[index]; }

  private:
    std::uint32_t indexOf(std::uint32_t keyLow) const;

    LargeTable<HashEntry> entries_;
    std::int32_t size_;
};

}  // namespace tarn
