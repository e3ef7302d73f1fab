#pragma once

#include <cstddef>
#include <cstdint>

#include "board/large_table.h"

namespace tarn {

// Scores of positions evaluated before, by position key and opening condition: besides the
// weights, which are fixed for one evaluation, all that a score depends on. One slot per
// index keeps the last position stored there.
class EvaluationCache {
  public:
    explicit EvaluationCache(std::size_t entries);

    // The score stored for the position, or false.
    bool find(std::uint64_t key, bool opening, std::int32_t& score) const {
        if (slots_.empty()) return false;
        const Slot& slot = slots_[indexOf(key)];
        if (!slot.filled || slot.key != key || slot.opening != opening) return false;
        score = slot.score;
        return true;
    }

    void store(std::uint64_t key, bool opening, std::int32_t score) {
        if (!slots_.empty()) slots_[indexOf(key)] = {key, score, opening, true};
    }

    // Starts loading the slot of the key into the processor's cache; changes nothing.
    void prefetch(std::uint64_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[indexOf(key)]);
    }

    std::size_t size() const { return slots_.size(); }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        bool opening = false;
        bool filled = false;
    };

    std::size_t indexOf(std::uint64_t key) const {
        // The high half: the hash table indexes by the low one.
        return static_cast<std::size_t>(key >> 32) & (slots_.size() - 1);
    }

    LargeTable<Slot> slots_;
};

// Slots of the cache each evaluation keeps: 262144 of 16 bytes, four megabytes.
inline constexpr std::size_t EVALUATION_CACHE_ENTRIES = 262144;

}  // namespace tarn
