#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fitting/training_positions.h"

namespace tarn {

class Engine;

// Which games (or EPD lines) the fit holds out to measure how well it
// generalises: a share of them drawn by a seeded hash of their number in
// reading order, whole games so that no game lends positions to both sides.
struct HeldOutChoice {
    double share = 0.1;
    std::uint32_t seed = 1;

    bool holdsOut(std::uint64_t unit) const;
};

struct TrainingSets {
    std::vector<TrainingPosition> training;
    std::vector<TrainingPosition> heldOut;
};

// What the files gave, for the summary line.
struct TrainingCounts {
    long long games = 0;  // used, the cut short among them
    long long gamesCutShort = 0;
    long long gamesWithoutResult = 0;
    long long gamesWithBadStart = 0;
    long long epdPositions = 0;  // used
    long long epdWithoutResult = 0;
    long long epdBad = 0;
    long long epdNotQuiet = 0;
    std::uint64_t units = 0;  // games and EPD lines read, the next unit's number

    std::string summary(std::size_t positions) const;
};

// Reads a PGN file's games, or an EPD file's positions with results (told
// apart by the first word of the file), into the sets. Only a regular file
// is read, so that a device or a FIFO cannot hold the reader up. The reason
// when the file cannot be read or an EPD line is not a position.
std::optional<std::string> readTrainingFile(const std::filesystem::path& path, Engine& engine,
                                            const PositionFilter& filter,
                                            const HeldOutChoice& choice, TrainingSets& sets,
                                            TrainingCounts& counts);

// A fingerprint of the positions of both sets, to tell that a resumed fit
// reads what it started with.
std::uint64_t fingerprintOf(const TrainingSets& sets);

}  // namespace tarn
