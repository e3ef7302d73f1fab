#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "training/training_set.h"

namespace tarn::test {

// One piece of a record: colour * 6 + type on a square.
struct PlacedPiece {
    int square;
    int code;
};

// A record of the data format for the pieces (any order), a White score, a
// result (0 Black won, 1 draw, 2 White won) and the side to move.
inline PackedPosition recordOf(std::vector<PlacedPiece> pieces, int score, int result, int mover) {
    std::sort(pieces.begin(), pieces.end(),
              [](const PlacedPiece& a, const PlacedPiece& b) { return a.square < b.square; });
    PackedPosition record;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        record.occupancy |= std::uint64_t{1} << pieces[i].square;
        record.pieces[i / 2] |= static_cast<std::uint8_t>(pieces[i].code << (i % 2 == 0 ? 0 : 4));
    }
    record.score = static_cast<std::int16_t>(score);
    record.result = static_cast<std::uint8_t>(result);
    record.sideToMove = static_cast<std::uint8_t>(mover);
    return record;
}

// Positions whose score is their material (a learnable target): two kings and
// up to 14 more pieces on random squares, the result drawn from the score.
inline std::vector<PackedPosition> materialPositions(int count, unsigned seed) {
    constexpr int VALUES[] = {100, 300, 320, 500, 900};
    std::mt19937 random(seed);
    std::vector<PackedPosition> records;
    for (int n = 0; n < count; ++n) {
        std::vector<int> squares(64);
        for (int s = 0; s < 64; ++s) squares[s] = s;
        std::shuffle(squares.begin(), squares.end(), random);
        const int extra = static_cast<int>(random() % 15);
        std::vector<PlacedPiece> pieces{{squares[0], 5}, {squares[1], 11}};
        int score = 0;
        for (int i = 0; i < extra; ++i) {
            const int colour = static_cast<int>(random() % 2);
            const int type = 1 + static_cast<int>(random() % 4);
            pieces.push_back({squares[2 + i], colour * 6 + type});
            score += colour == 0 ? VALUES[type] : -VALUES[type];
        }
        const double white = 1.0 / (1.0 + std::exp(-score / 400.0));
        const double draw = std::uniform_real_distribution<double>(0, 1)(random);
        const int result = draw < white * 0.9 ? 2 : (draw < white * 0.9 + 0.1 ? 1 : 0);
        records.push_back(recordOf(pieces, score, result, static_cast<int>(random() % 2)));
    }
    return records;
}

// A data file of the records in the test's temporary folder.
inline std::string writeDataFile(const std::string& name,
                                 const std::vector<PackedPosition>& records) {
    const std::string path =
        ::testing::TempDir() + "tarn-" + name + "-" + std::to_string(::getpid()) + ".bin";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const PackedPosition& record : records) {
        const PackedBytes bytes = encodePosition(record);
        out.write(reinterpret_cast<const char*>(bytes.data()), PACKED_POSITION_BYTES);
    }
    return path;
}

// A fresh empty folder in the test's temporary folder.
inline std::filesystem::path freshDirectory(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                       ("tarn-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

inline TrainingSet setOf(std::vector<PackedPosition> records) {
    TrainingSet set;
    set.records = std::move(records);
    set.files = {"toy.bin"};
    return set;
}

}  // namespace tarn::test
