#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "board/large_table.h"
#include "board/move.h"

namespace tarn {

// Kinds of stored score.
inline constexpr std::int8_t LOWER_BOUND = 1;
inline constexpr std::int8_t EXACT_BOUND = 2;
inline constexpr std::int8_t UPPER_BOUND = 3;

inline constexpr std::int32_t HASH_TABLE_SIZE = 1048576;

// One remembered position as a probe reads it back, the move packed into 32 bits.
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

// The transposition table: one entry per index, no buckets. Several searches may
// write it at once: each slot keeps its key xor its data, so a slot that two writes
// tore apart no longer matches its key and reads as empty.
class HashTable {
  public:
    // What one entry takes of the table's memory.
    static constexpr std::size_t ENTRY_BYTES = 16;

    explicit HashTable(std::int32_t size = HASH_TABLE_SIZE);

    void store(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score, const Move& move,
               int bound);
    void storeNoMove(std::uint32_t keyLow, std::uint32_t keyHigh, int depth, int score, int bound);
    // The entry of this key, or nothing when its index holds another position.
    std::optional<HashEntry> probe(std::uint32_t keyLow, std::uint32_t keyHigh) const;
    void clear();
    // Starts loading the entry of this key into the cache; changes nothing.
    void prefetch(std::uint32_t keyLow) const {
        if (size_ != 0) __builtin_prefetch(&slots_[indexOf(keyLow)]);
    }

    std::int32_t size() const { return size_; }
    // The entry at an index, whatever its key.
    HashEntry at(std::uint32_t index) const;

  private:
    struct Slot {
        std::atomic<std::uint64_t> check{0};
        std::atomic<std::uint64_t> data{0};
    };
    static_assert(sizeof(Slot) == ENTRY_BYTES);

    std::uint32_t indexOf(std::uint32_t keyLow) const;

    LargeTable<Slot> slots_;
    std::int32_t size_;
};

}  // namespace tarn
