/*
 * Checks how packed positions become training input: feature indices, targets, material buckets,
 * the reading of data files and the held-out split. Hand-built records go through featuresOf,
 * whose two active lists describe the same pieces as seen by the mover and by the other side. File
 * reading is tested with unusable and cut-off records, and heldOut with indices alone.
 */
#include "training/training_set.h"

#include <gtest/gtest.h>

#include <fstream>

#include "toy_data.h"

namespace tarn::test {
namespace {

bool holds(const std::array<std::uint16_t, MAX_ACTIVE>& active, int count, int feature) {
    // Only the first count entries are searched, so whatever fills the rest of the fixed array
    // cannot match.
    return std::find(active.begin(), active.begin() + count, feature) != active.begin() + count;
}

TEST(TrainingSet, FeaturesSeeEachSideFromItsOwnPointOfView) {
    // White king e1 (4), Black king e8 (60), a White pawn e2 (12), a Black queen d8 (59).
    const std::vector<PlacedPiece> pieces{{4, 5}, {60, 11}, {12, 0}, {59, 10}};
    // Scores and results are stored from White's side and turned to the mover's. A score of 400
    // maps to 1 / (1 + e^-1) = 0.731 for White and to 0.269 for Black; result 2 gives White 1 and
    // Black 0, and result 1 gives both 0.5.
    const struct {
        int mover;
        int score;
        int result;
        float scoreResult;
        float gameResult;
    } cases[] = {{0, 400, 2, 0.7310586f, 1.0f},
                 {1, 400, 2, 0.2689414f, 0.0f},
                 {1, -400, 1, 0.7310586f, 0.5f}};
    for (const auto& c : cases) {
        const PositionFeatures features =
            featuresOf(recordOf(pieces, c.score, c.result, c.mover), 1);
        ASSERT_EQ(features.count, 4);
        const auto& mover = features.active[0];
        const auto& other = features.active[1];
        // The mover's own king on its own first rank: e1 for White, e8 flipped for Black.
        EXPECT_TRUE(holds(mover, 4, 5 * 64 + 4)) << c.mover;
        EXPECT_TRUE(holds(other, 4, 5 * 64 + 4)) << c.mover;
        // An index is piece type * 64 + square, plus 384 (6 * 64) for the opponent's pieces. For
        // Black the square's rank is flipped by ^ 56: e2 goes from 12 to 52, so the pawn is 12 for
        // White and 384 + 52 = 436 for Black.
        const int whitePawn = c.mover == 0 ? 0 * 64 + 12 : 384 + 0 * 64 + (12 ^ 56);
        const int blackQueen = c.mover == 0 ? 384 + 4 * 64 + 59 : 4 * 64 + (59 ^ 56);
        EXPECT_TRUE(holds(mover, 4, whitePawn)) << c.mover;
        EXPECT_TRUE(holds(mover, 4, blackQueen)) << c.mover;
        EXPECT_NEAR(features.scoreResult, c.scoreResult, 1e-6f);
        EXPECT_EQ(features.gameResult, c.gameResult);
    }
}

TEST(TrainingSet, BucketsFollowTheMaterial) {
    std::vector<PlacedPiece> pieces{{4, 5}, {60, 11}};
    // Squares 8 to 37 add 30 pawns to the two kings. A full board must stay in bucket 7, where a
    // plain 32 / 4 would give 8.
    for (int square = 8; square < 38; ++square) pieces.push_back({square, 0});
    // 32 pieces: the last bucket; 2 pieces: the first.
    EXPECT_EQ(featuresOf(recordOf(pieces, 0, 1, 0), 8).bucket, 7);
    EXPECT_EQ(featuresOf(recordOf({{4, 5}, {60, 11}}, 0, 1, 0), 8).bucket, 0);
    EXPECT_EQ(featuresOf(recordOf(pieces, 0, 1, 0), 1).bucket, 0);
    // Keeps the kings and the first 16 pawns, 18 pieces in all.
    pieces.resize(18);
    EXPECT_EQ(featuresOf(recordOf(pieces, 0, 1, 0), 8).bucket, 4);
}

TEST(TrainingSet, ReadsWholeRecordsAndSkipsUnusableOnes) {
    std::vector<PackedPosition> records = materialPositions(5, 3);
    PackedPosition noResult = records[0];
    noResult.result = 3;
    // A queen stands where the Black king would be, leaving Black without one.
    PackedPosition noKing = recordOf({{4, 5}, {60, 10}}, 0, 1, 0);
    records.push_back(noResult);
    records.push_back(noKing);
    const std::string path = writeDataFile("records", records);
    // A record cut off by a writer still at work.
    std::ofstream(path, std::ios::binary | std::ios::app).write("partial", 7);

    TrainingSet set;
    ASSERT_EQ(readTrainingSet({path}, set), std::nullopt);
    EXPECT_EQ(set.records.size(), 5u);
    // The seven trailing bytes are not counted as a skipped record.
    EXPECT_EQ(set.skipped, 2u);
    EXPECT_EQ(set.records[4], records[4]);
    EXPECT_NE(readTrainingSet({path + ".none"}, set), std::nullopt);
}

TEST(TrainingSet, HeldOutShareIsNearThePercentAndFixedBySeed) {
    int held = 0;
    for (std::uint64_t i = 0; i < 100000; ++i) held += heldOut(7, i, 5.0);
    // The expected spread is about 69, so 300 allows more than four standard deviations.
    EXPECT_NEAR(held, 5000, 300);
    EXPECT_EQ(heldOut(7, 123, 5.0), heldOut(7, 123, 5.0));
    EXPECT_FALSE(heldOut(7, 123, 0.0));
}

}  // namespace
}  // namespace tarn::test
