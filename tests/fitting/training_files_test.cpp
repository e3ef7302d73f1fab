/*
 * Checks how training files become positions: EPD lines with a result, and PGN games of which a
 * share is held out. Each test writes or names a path, reads it through one helper, and then looks
 * at the two sets, the counts or the returned reason. The held-out tests compare fingerprints of
 * whole sets in place of single positions.
 */
#include "fitting/training_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <set>

#include "engine/engine.h"
#include "games/game_record.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using TrainingFilesTest = TuningTest;

// Quiet positions from the shared engine games' middlegames and endgames.
constexpr const char* QUIET_WHITE_AHEAD = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";
constexpr const char* QUIET_EQUAL = "4k3/pppp4/8/8/8/8/PPPP4/4K3 b - -";
// The white rook on e2 attacks the black king on e8 along the open file, with Black to move.
constexpr const char* IN_CHECK = "4k3/8/8/8/8/8/4R3/4K3 b - -";

// Game g gets seed 300 + g, so the same count gives the same starts on every call, and rounds are
// numbered from 1.
std::string games(int count) {
    std::string pgn;
    GameSettings settings;
    settings.depth = 1;
    for (int g = 0; g < count; ++g) {
        const GameStart start = randomStart(300 + static_cast<std::uint32_t>(g), 8);
        pgn += gameRecordText({.event = "fixture", .round = g + 1}, start,
                              playToolGame({}, {}, start, settings));
    }
    return pgn;
}

// Reads one file with an engine of its own. Sets and counts belong to the caller, who can look at
// them after a refusal as well.
std::optional<std::string> readInto(const std::filesystem::path& path, const HeldOutChoice& choice,
                                    TrainingSets& sets, TrainingCounts& counts) {
    const auto engine = createEngine();
    return readTrainingFile(path, *engine, {}, choice, sets, counts);
}

TEST_F(TrainingFilesTest, EpdLinesGiveTheirResolvedPositionsWithResults) {
    // The comment line is passed over. Of the five others two are kept, one in each notation for a
    // result; the rest are in check, without a result, and a board without kings.
    write("positions.epd", std::string("# a set\n") + QUIET_WHITE_AHEAD + " c9 \"1-0\";\n" +
                               QUIET_EQUAL + " [0.5]\n" + IN_CHECK + " [0.0]\n" + QUIET_EQUAL +
                               " bm Kd8;\n" + "8/8/8/8/8/8/8/8 w - - [1.0]\n");
    TrainingSets sets;
    TrainingCounts counts;
    // A share of 0.0 sends everything to the training set, so the order there is the order in the
    // file.
    ASSERT_EQ(readInto(path("positions.epd"), {0.0, 1}, sets, counts), std::nullopt);
    ASSERT_EQ(sets.training.size(), 2u);
    EXPECT_TRUE(sets.heldOut.empty());
    EXPECT_EQ(sets.training[0].result, 1.0f);
    EXPECT_EQ(sets.training[1].result, 0.5f);
    EXPECT_EQ(sets.training[1].sideToMove, BLACK);
    // Without a move number a position counts as past the opening.
    EXPECT_EQ(sets.training[0].plies, 20);
    // The counts add up to the five lines: two used and three skipped, each for a different
    // reason.
    EXPECT_EQ(counts.summary(2),
              "2 EPD positions, 2 quiet positions; 1 EPD lines without a result skipped; 1 EPD "
              "lines with an impossible position skipped; 1 EPD positions in check or resolved "
              "into one skipped");

    // The first line is good, so the reported number shows that lines are counted from 1.
    write("bad.epd", std::string(QUIET_EQUAL) + " [0.5]\nnot a position\n");
    EXPECT_EQ(readInto(path("bad.epd"), {}, sets, counts),
              path("bad.epd").string() + " line 2: not an EPD position: not a position");
}

// Whole games are held out, about the share asked for, the same ones on every run
// and for every seed its own.
TEST_F(TrainingFilesTest, HeldOutGamesAreWholeSeededAndNearTheirShare) {
    write("games.pgn", games(40));
    const auto read = [&](const HeldOutChoice& choice) {
        TrainingSets sets;
        TrainingCounts counts;
        EXPECT_EQ(readInto(path("games.pgn"), choice, sets, counts), std::nullopt);
        EXPECT_EQ(counts.games, 40);
        return sets;
    };
    // With nothing held out, the training set's size is the total that the other splits must add
    // up to.
    const TrainingSets none = read({0.0, 1});
    const TrainingSets quarter = read({0.25, 1});
    const TrainingSets again = read({0.25, 1});
    const TrainingSets otherSeed = read({0.25, 2});
    const std::size_t total = none.training.size();
    EXPECT_EQ(quarter.training.size() + quarter.heldOut.size(), total);
    // Whole games of different lengths are dealt out, so the share is only roughly a quarter; the
    // limits are a tenth and a half.
    EXPECT_GT(quarter.heldOut.size(), total / 10);
    EXPECT_LT(quarter.heldOut.size(), total / 2);
    EXPECT_EQ(fingerprintOf(again), fingerprintOf(quarter));
    EXPECT_NE(fingerprintOf(otherSeed), fingerprintOf(quarter));
    // Both hold the same positions, so the fingerprint must depend on how they are split as well.
    EXPECT_NE(fingerprintOf(none), fingerprintOf(quarter));

    // Which units a choice holds out: whole games, so a game's positions are all on one side.
    const HeldOutChoice choice{0.25, 1};
    int held = 0;
    for (std::uint64_t unit = 0; unit < 10000; ++unit) held += choice.holdsOut(unit) ? 1 : 0;
    // A quarter of 10000 is 2500, and independent random picks would stray by about 43 as a
    // standard deviation, so 150 leaves ample room.
    EXPECT_NEAR(held, 2500, 150);
    EXPECT_FALSE(HeldOutChoice({0.0, 1}).holdsOut(7));
}

// A path to a device or a FIFO answers at once instead of growing or waiting forever.
TEST_F(TrainingFilesTest, OnlyRegularFilesAreRead) {
    // The FIFO has no writer, so a blocking open for reading would never return.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), path("fifo").string()}) {
        TrainingSets sets;
        TrainingCounts counts;
        EXPECT_EQ(readInto(name, {}, sets, counts), "cannot read " + name + ": not a regular file");
    }
    TrainingSets sets;
    TrainingCounts counts;
    // A missing file is reported without a reason after the path, unlike the paths above that
    // exist but are not regular files.
    EXPECT_EQ(readInto(path("absent.pgn"), {}, sets, counts),
              "cannot read " + path("absent.pgn").string());
}

}  // namespace
}  // namespace tarn::test
