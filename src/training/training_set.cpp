#include "training/training_set.h"

#include <bit>
#include <cmath>
#include <fstream>

#include "training/random_stream.h"

namespace tarn {

namespace {

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;

std::uint64_t occupancyOf(const RecordBytes& record) {
    std::uint64_t occupancy = 0;
    for (int i = 0; i < 8; ++i) occupancy |= std::uint64_t(record[i]) << (8 * i);
    return occupancy;
}

int nibble(const RecordBytes& record, int index) {
    const std::uint8_t byte = record[8 + index / 2];
    return index % 2 == 0 ? byte & 15 : byte >> 4;
}

int whiteScore(const RecordBytes& record) {
    return static_cast<std::int16_t>(record[24] | (record[25] << 8));
}

constexpr int RESULT_BYTE = 26;
constexpr int SIDE_BYTE = 27;

}  // namespace

PositionFeatures featuresOf(const RecordBytes& record, int buckets) {
    PositionFeatures features;
    const int mover = record[SIDE_BYTE];
    std::uint64_t occupancy = occupancyOf(record);
    int count = 0;
    while (occupancy != 0) {
        const int square = std::countr_zero(occupancy);
        occupancy &= occupancy - 1;
        const int code = nibble(record, count);
        const int colour = code / 6;
        const int type = code % 6;
        features.active[0][count] =
            static_cast<std::uint16_t>(featureIndex(mover, colour, type, square));
        features.active[1][count] =
            static_cast<std::uint16_t>(featureIndex(1 - mover, colour, type, square));
        ++count;
    }
    features.count = count;
    features.bucket = outputBucket(count, buckets);
    const int score = mover == 0 ? whiteScore(record) : -whiteScore(record);
    features.scoreResult = static_cast<float>(1.0 / (1.0 + std::exp(-score / 400.0)));
    const float whiteResult = static_cast<float>(record[RESULT_BYTE]) * 0.5f;
    features.gameResult = mover == 0 ? whiteResult : 1.0f - whiteResult;
    return features;
}

bool usableRecord(const RecordBytes& record) {
    if (record[SIDE_BYTE] > 1 || record[RESULT_BYTE] > 2) return false;
    const int count = std::popcount(occupancyOf(record));
    if (count > MAX_ACTIVE) return false;
    int kings[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const int code = nibble(record, i);
        if (code >= 12) return false;
        if (code % 6 == 5) ++kings[code / 6];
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
        RecordBytes record;
        while (in.read(reinterpret_cast<char*>(record.data()), RECORD_BYTES)) {
            if (!usableRecord(record)) {
                ++set.skipped;
                continue;
            }
            for (const std::uint8_t byte : record) hash = (hash ^ byte) * FNV_PRIME;
            set.records.push_back(record);
        }
        if (in.bad()) return "cannot read " + path;
    }
    set.fingerprint = hash;
    return std::nullopt;
}

bool heldOut(std::uint64_t seed, std::uint64_t index, double percent) {
    const std::uint64_t threshold = static_cast<std::uint64_t>(std::llround(percent * 100.0));
    return splitMix64(splitMix64(seed) ^ index) % 10000 < threshold;
}

}  // namespace tarn
