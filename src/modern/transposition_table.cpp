#include "modern/transposition_table.h"

#include <algorithm>
#include <climits>

#include "search/hash_table.h"

namespace tarn {

namespace {

// An entry's data in 64 bits, low bits first: the packed move (30), the score (16),
// the depth (8), the bound (2), the age of the search that wrote it (6).
constexpr int SCORE_SHIFT = 30;
constexpr int DEPTH_SHIFT = 46;
constexpr int BOUND_SHIFT = 54;
constexpr int AGE_SHIFT = 56;
constexpr std::uint64_t MOVE_MASK = (1u << SCORE_SHIFT) - 1;

// How many plies shallower a store of the same position may be and still replace it.
constexpr int SAME_POSITION_DEPTH_SLACK = 3;
// What one search of age counts against a ply of depth when choosing whom to replace.
constexpr int AGE_WEIGHT = 8;
// The first entries that hashfull reads.
constexpr std::size_t HASHFULL_SAMPLE = 1000;

std::uint64_t pack(int depth, int score, const Move& move, int bound, unsigned age) {
    return (packMove(move) & MOVE_MASK) |
           std::uint64_t{static_cast<std::uint16_t>(score)} << SCORE_SHIFT |
           std::uint64_t{static_cast<std::uint8_t>(std::clamp(depth, 0, 255))} << DEPTH_SHIFT |
           std::uint64_t{static_cast<unsigned>(bound) & 3u} << BOUND_SHIFT |
           std::uint64_t{age} << AGE_SHIFT;
}

int scoreOf(std::uint64_t data) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> SCORE_SHIFT));
}
int depthOf(std::uint64_t data) {
    return static_cast<int>((data >> DEPTH_SHIFT) & 255u);
}
int boundOf(std::uint64_t data) {
    return static_cast<int>((data >> BOUND_SHIFT) & 3u);
}
unsigned ageOf(std::uint64_t data) {
    return static_cast<unsigned>(data >> AGE_SHIFT) & 63u;
}

std::size_t bucketsFor(std::size_t bytes) {
    std::size_t buckets = 1;
    while (buckets * 2 * TranspositionTable::BUCKET_BYTES <= bytes) buckets *= 2;
    return buckets;
}

}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) : buckets_(bucketsFor(bytes)) {}

std::optional<TableEntry> TranspositionTable::probe(std::uint64_t key) const {
    for (const Slot& slot : buckets_[indexOf(key)].slots) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        if ((slot.check.load(std::memory_order_relaxed) ^ data) != key || boundOf(data) == 0)
            continue;
        TableEntry entry;
        entry.move = unpackMove(static_cast<std::uint32_t>(data & MOVE_MASK));
        entry.score = scoreOf(data);
        entry.depth = depthOf(data);
        entry.bound = boundOf(data);
        return entry;
    }
    return std::nullopt;
}

int TranspositionTable::keepValue(std::uint64_t data) const {
    if (boundOf(data) == 0) return INT_MIN;
    const auto searchesAgo = static_cast<int>((age() - ageOf(data)) & AGE_MASK);
    return depthOf(data) - AGE_WEIGHT * searchesAgo;
}

void TranspositionTable::store(std::uint64_t key, int depth, int score, const Move& move,
                               int bound) {
    Bucket& bucket = buckets_[indexOf(key)];
    Slot* victim = nullptr;
    int victimValue = INT_MAX;
    Move kept = move;
    for (Slot& slot : bucket.slots) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        const bool samePosition =
            (slot.check.load(std::memory_order_relaxed) ^ data) == key && boundOf(data) != 0;
        if (samePosition) {
            // A much deeper entry of this search stays, unless the new score is an
            // exact one from above the horizon.
            if ((bound != EXACT_BOUND || depth <= 0) && ageOf(data) == age() &&
                depth + SAME_POSITION_DEPTH_SLACK < depthOf(data))
                return;
            if (kept.isEmpty()) kept = unpackMove(static_cast<std::uint32_t>(data & MOVE_MASK));
            victim = &slot;
            victimValue = INT_MIN;
            break;
        }
        const int value = keepValue(data);
        if (value < victimValue) {
            victim = &slot;
            victimValue = value;
        }
    }
    // A quiescence store takes only what the search above the horizon left free.
    if (depth <= 0 && victimValue > 0) {
        const std::uint64_t data = victim->data.load(std::memory_order_relaxed);
        if (ageOf(data) == age()) return;
    }
    const std::uint64_t data = pack(depth, score, kept, bound, age());
    victim->check.store(key ^ data, std::memory_order_relaxed);
    victim->data.store(data, std::memory_order_relaxed);
}

void TranspositionTable::clear() {
    for (Bucket& bucket : buckets_)
        for (Slot& slot : bucket.slots) {
            slot.check.store(0, std::memory_order_relaxed);
            slot.data.store(0, std::memory_order_relaxed);
        }
}

int TranspositionTable::hashfull() const {
    const std::size_t buckets = std::min(buckets_.size(), HASHFULL_SAMPLE / ENTRIES_PER_BUCKET);
    std::size_t used = 0;
    for (std::size_t i = 0; i < buckets; ++i)
        for (const Slot& slot : buckets_[i].slots) {
            const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
            if (boundOf(data) != 0 && ageOf(data) == age()) ++used;
        }
    return static_cast<int>(used * 1000 / (buckets * ENTRIES_PER_BUCKET));
}

}  // namespace tarn
