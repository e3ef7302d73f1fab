/*
 * Reads packed position records from files into a TrainingSet and turns single records into
 * network inputs and targets. readTrainingSet keeps the records that pass usableRecord and hashes
 * their bytes; featuresOf later unpacks a kept record when it is needed, and heldOut decides from
 * seed and index alone which side a record is on.
 */
#include "training/training_set.h"

#include <bit>
#include <cmath>
#include <fstream>

#include "nnue/features.h"
#include "nnue/network_shape.h"
#include "training/random_stream.h"

namespace tarn {

namespace {

constexpr int KING_CODE = 5;

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

// Two piece codes share a byte, the low half first: 0xB5 gives 5 for index 0 and 11 for index 1.
int nibble(const PackedPosition& record, int index) {
    const std::uint8_t byte = record.pieces[index / 2];
    return index % 2 == 0 ? byte & 15 : byte >> 4;
}

}  // namespace

PositionFeatures featuresOf(const PackedPosition& record, int buckets) {
    PositionFeatures features;
    const int mover = record.sideToMove;
    std::uint64_t occupancy = record.occupancy;
    int count = 0;
    // Squares come out from the lowest bit up, and the piece codes are stored in that same order,
    // so count serves as index into both.
    while (occupancy != 0) {
        const int square = std::countr_zero(occupancy);
        occupancy &= occupancy - 1;
        const int code = nibble(record, count);
        const int colour = code / 6;
        const int type = code % 6;
        features.active[0][count] =
            static_cast<std::uint16_t>(nnue::featureIndex(mover, colour, type, square));
        features.active[1][count] =
            static_cast<std::uint16_t>(nnue::featureIndex(1 - mover, colour, type, square));
        ++count;
    }
    features.count = count;
    features.bucket = nnue::outputBucket(buckets, count);
    // The stored score and result are White's; both targets are turned to the mover. A score of
    // 400 gives about 0.73 with White to move and 0.27 with Black.
    const int score = mover == 0 ? record.score : -record.score;
    features.scoreResult = static_cast<float>(1.0 / (1.0 + std::exp(-score / 400.0)));
    const float whiteResult = static_cast<float>(record.result) * 0.5f;
    features.gameResult = mover == 0 ? whiteResult : 1.0f - whiteResult;
    return features;
}

bool usableRecord(const PackedPosition& record) {
    if (checkPackedFields(record)) return false;
    int kings[2] = {0, 0};
    for (int i = 0; i < std::popcount(record.occupancy); ++i) {
        const int code = nibble(record, i);
        // Codes must be below 12 here, as kings has only two entries; the field check therefore
        // comes first.
        if (code % 6 == KING_CODE) ++kings[code / 6];
    }
    return kings[0] == 1 && kings[1] == 1;
}

std::optional<std::string> readTrainingSet(const std::vector<std::string>& files,
                                           TrainingSet& set) {
    set = TrainingSet{};
    set.files = files;
    std::uint64_t hash = FNV_OFFSET;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "cannot read " + path;
        // Whole records only: a file still being written may end in part of one.
        PackedBytes bytes;
        while (in.read(reinterpret_cast<char*>(bytes.data()), PACKED_POSITION_BYTES)) {
            const PackedPosition record = decodePosition(bytes);
            if (!usableRecord(record)) {
                ++set.skipped;
                continue;
            }
            // Skipped records and file boundaries leave no trace in the hash, but the order of the
            // kept records does.
            for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * FNV_PRIME;
            set.records.push_back(record);
        }
        // A short read at the end of a file also ends the loop but does not set bad(), so only a
        // real read error is reported.
        if (in.bad()) return "cannot read " + path;
    }
    set.fingerprint = hash;
    return std::nullopt;
}

bool heldOut(std::uint64_t seed, std::uint64_t index, double percent) {
    // The threshold counts hundredths of a percent: 2.0 gives 200 of 10000, and 0 holds nothing
    // out.
    const std::uint64_t threshold = static_cast<std::uint64_t>(std::llround(percent * 100.0));
    return splitMix64(splitMix64(seed) ^ index) % 10000 < threshold;
}

}  // namespace tarn
