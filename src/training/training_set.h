#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "training/packed_position.h"
#include "training/position_features.h"

namespace tarn {

// The network's view of one record, for a network of `buckets` output buckets.
PositionFeatures featuresOf(const PackedPosition& record, int buckets);
// Does the record hold a position the trainer can learn from: fields the format
// allows and a king of each colour?
bool usableRecord(const PackedPosition& record);

// Every usable record of the data files in file order, and what reading them found.
struct TrainingSet {
    std::vector<PackedPosition> records;
    std::vector<std::string> files;
    std::uint64_t skipped = 0;
    // FNV-1a 64 over the records kept, so that a resumed run can tell it reads the same.
    std::uint64_t fingerprint = 0;
};

// Reads the whole records of each file (a partial record at the end of a file
// still being written is left out); the reason when a file cannot be read.
std::optional<std::string> readTrainingSet(const std::vector<std::string>& files, TrainingSet& set);

// The records held out of training: record i is held out when its hash with
// the seed falls in the first `percent` of the range, so that the choice needs
// no state and keeps each record's side whatever its neighbours.
bool heldOut(std::uint64_t seed, std::uint64_t index, double percent);

}  // namespace tarn
