#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "board/large_table.h"
#include "board/move.h"

namespace tarn {

// One position the modern search remembers, as a probe reads it back.
struct TableEntry {
    Move move;
    int score = 0;
    int depth = 0;
    // LOWER_BOUND, EXACT_BOUND or UPPER_BOUND of search/hash_table.h.
    int bound = 0;
};

// The modern search's transposition table: buckets of four entries to a 64-byte
// cache line, each entry marked with the search that wrote it. A store replaces the
// same position, else the bucket's least useful entry: empty, then written by an
// earlier search, then shallow. Quiescence stores (depth 0) never push out an entry
// of the running search from above the horizon. Threads share it without locks:
// each entry keeps its key xor its data, so one that two writes tore apart no
// longer matches its key and reads as empty.
class TranspositionTable {
  public:
    static constexpr std::size_t ENTRIES_PER_BUCKET = 4;
    static constexpr std::size_t BUCKET_BYTES = 64;

    // The largest power of two of buckets that fits in `bytes` (one at least).
    explicit TranspositionTable(std::size_t bytes);

    // A new search: entries written from now on are its own.
    void startSearch() { age_.store((age() + 1) & AGE_MASK, std::memory_order_relaxed); }
    std::optional<TableEntry> probe(std::uint64_t key) const;
    void store(std::uint64_t key, int depth, int score, const Move& move, int bound);
    void clear();
    // Starts loading the bucket of the key into the cache; changes nothing.
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&buckets_[indexOf(key)]); }

    // Permille of the first thousand entries written by the running search.
    int hashfull() const;
    std::size_t bucketCount() const { return buckets_.size(); }

  private:
    static constexpr unsigned AGE_MASK = 63;

    struct Slot {
        std::atomic<std::uint64_t> check{0};
        std::atomic<std::uint64_t> data{0};
    };
    struct alignas(BUCKET_BYTES) Bucket {
        std::array<Slot, ENTRIES_PER_BUCKET> slots;
    };
    static_assert(sizeof(Bucket) == BUCKET_BYTES);

    std::size_t indexOf(std::uint64_t key) const { return key & (buckets_.size() - 1); }
    // How much a slot is worth keeping against a store of `depth`; lowest goes first.
    int keepValue(std::uint64_t data) const;
    unsigned age() const { return age_.load(std::memory_order_relaxed); }

    LargeTable<Bucket> buckets_;
    std::atomic<unsigned> age_{0};
};

}  // namespace tarn
