/*
 * Checks the text form of a single weight set, one "name value" line per weight, and the loader
 * that accepts several sources. Weights are written with weightsText or writeWeightsFile and read
 * back with parseWeights, readWeightsFile or loadWeights. The writing and reading functions report
 * success as nullopt and failure as a reason text. Failure tests start from weights that differ
 * from the text's, so they also show that a rejected source changes nothing in the caller's
 * object.
 */
#include "weights/weights_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using WeightsFileTest = TuningTest;

// Every weight at its range's highest value, so none equals its default.
EvaluationParameters highestWeights() {
    EvaluationParameters weights;
    for (std::uint32_t p = 0; p < PARAMETER_COUNT; ++p) {
        weights.setParameter(p, parameterRange(p).highest);
    }
    // Puts a negative number into the set, so the round trip covers a minus sign as well.
    weights.setParameter(0, -3);
    return weights;
}

TEST_F(WeightsFileTest, WrittenFileHasOneNamedLinePerWeightAndReadsBack) {
    const EvaluationParameters written = highestWeights();
    ASSERT_EQ(writeWeightsFile(path("w.txt"), written), std::nullopt);
    const std::vector<std::string> lines = linesOf(read("w.txt"));
    // Only the 35 numbered weights get lines, because the piece values and the extra terms still
    // have their defaults.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "doubledPawn -3");
    EXPECT_EQ(lines[2], "passedPawnRank 200");
    EXPECT_EQ(lines[34], "kingAttacker 0");

    EvaluationParameters restored;
    EXPECT_EQ(readWeightsFile(path("w.txt"), restored), std::nullopt);
    EXPECT_EQ(restored, written);
}

TEST_F(WeightsFileTest, AnyOrderCommentsBlankLinesAndCarriageReturnsRead) {
    const std::vector<std::string> lines = linesOf(weightsText(highestWeights()));
    std::string text = "# tuned\n\n";
    // The lines go in last to first, indented and with carriage returns. Each value must find its
    // weight by name, since no line is at its written position.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) text += "  " + *line + "\r\n";
    std::istringstream in(text);
    EvaluationParameters weights;
    EXPECT_EQ(parseWeights(in, weights), std::nullopt);
    EXPECT_EQ(weights, highestWeights());
}

TEST_F(WeightsFileTest, MalformedFilesGiveOneReasonAndLeaveTheWeights) {
    const std::string good = weightsText(EvaluationParameters{});
    // Cutting the text at its last name leaves 34 good lines. Cases can then add their own
    // kingAttacker line without first running into the "given twice" check.
    const std::string withoutLast = good.substr(0, good.rfind("kingAttacker"));
    // Every case has one fault, and the exact reason is compared. pawnValue is not in the good
    // text, so its first line is accepted and only the second is a duplicate.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {withoutLast, "weight 'kingAttacker' missing"},
        {good + "doubledPawn -1\n", "weight 'doubledPawn' given twice"},
        {good + "queenWorth 900\n", "unknown weight 'queenWorth'"},
        {good + "queenValue 400\n", "queenValue 400 outside 500..1800"},
        {good + "pawnValue 90\npawnValue 95\n", "weight 'pawnValue' given twice"},
        {withoutLast + "kingAttacker -5x\n", "bad value '-5x' for kingAttacker"},
        {withoutLast + "kingAttacker -101\n", "kingAttacker -101 outside -100..0"},
        {withoutLast + "kingAttacker\n", "expected 'name value', got 'kingAttacker'"},
        {withoutLast + "kingAttacker -5 -6\n", "expected 'name value', got 'kingAttacker -5 -6'"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // The text holds defaults and the target the highest values. The good lines ahead of the
        // fault would show in the target if values were stored as they were read.
        EvaluationParameters weights = highestWeights();
        EXPECT_EQ(parseWeights(in, weights), c.reason);
        EXPECT_EQ(weights, highestWeights());
    }
}

// The piece values stand in a file only when the fit moved them; a file without them
// holds the defaults, whatever the vector read into held before.
TEST_F(WeightsFileTest, PieceValuesAreWrittenWhereMovedAndReadWhereGiven) {
    EvaluationParameters pieces = highestWeights();
    // highestWeights sets only the numbered weights, so the piece values are unmoved and add no
    // lines.
    EXPECT_EQ(linesOf(weightsText(pieces)).size(), 35u);
    pieces.knightValue = 310;
    const std::vector<std::string> lines = linesOf(weightsText(pieces));
    // One moved piece value brings in all six, so 35 + 6 = 41 lines, with the five unmoved ones at
    // their defaults.
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[35], "pawnValue 100");
    EXPECT_EQ(lines[36], "knightValue 310");
    EXPECT_EQ(lines[40], "kingValue 0");

    std::istringstream in(weightsText(pieces));
    EvaluationParameters read;
    ASSERT_EQ(parseWeights(in, read), std::nullopt);
    EXPECT_EQ(read, pieces);
    std::istringstream withoutPieces(weightsText(highestWeights()));
    // `read` still has knightValue 310 from the parse above, and a text without piece values must
    // set it back to the default.
    ASSERT_EQ(parseWeights(withoutPieces, read), std::nullopt);
    EXPECT_EQ(read, highestWeights());
}

// An extra term stands in a file only when it is on; a file without it holds it off.
TEST_F(WeightsFileTest, ExtraTermsAreWrittenWhenOnAndReadWhereGiven) {
    EvaluationParameters extra = highestWeights();
    extra.tempo = 12;
    extra.bishopPair = 40;
    const std::vector<std::string> lines = linesOf(weightsText(extra));
    // Terms are written one by one, unlike the piece values: two that are on give 35 + 2 = 37
    // lines. Their order is the writer's, not the order in which they were set above.
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[35], "bishopPair 40");
    EXPECT_EQ(lines[36], "tempo 12");

    std::istringstream in(weightsText(extra));
    EvaluationParameters read = EvaluationParameters{};
    ASSERT_EQ(parseWeights(in, read), std::nullopt);
    EXPECT_EQ(read, extra);
    std::istringstream without(weightsText(highestWeights()));
    // `read` enters with both terms on, so this parse has to switch them off rather than leave
    // them alone.
    ASSERT_EQ(parseWeights(without, read), std::nullopt);
    EXPECT_FALSE(read.hasExtraTerms());
    std::istringstream outside(weightsText(highestWeights()) + "tempo 41\n");
    EXPECT_EQ(parseWeights(outside, read), "tempo 41 outside 0..40");
}

// A failed write leaves the file that was there; nothing half written, no temporary.
TEST_F(WeightsFileTest, AFailedWriteLeavesTheOldFile) {
    // A directory holding the target's name stands in for a file that cannot be replaced.
    std::filesystem::create_directory(path("w.txt"));
    const auto reason = writeWeightsFile(path("w.txt"), highestWeights());
    ASSERT_NE(reason, std::nullopt);
    // Only the start of the reason is compared, as the text after the colon depends on the
    // failure.
    EXPECT_TRUE(reason->starts_with("cannot write " + path("w.txt").string() + ": ")) << *reason;
    EXPECT_TRUE(std::filesystem::is_directory(path("w.txt")));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++files;
    // The one entry is the directory made above; a temporary left behind would make it two.
    EXPECT_EQ(files, 1u);
}

TEST_F(WeightsFileTest, LoadTakesDefaultAWeightsFileOrAPopulationsAverage) {
    EvaluationParameters weights = highestWeights();
    // The word "default" is a source of its own and needs no file. Starting from the highest
    // weights shows that it really resets them.
    EXPECT_EQ(loadWeights("default", weights), std::nullopt);
    EXPECT_EQ(weights, EvaluationParameters{});

    ASSERT_EQ(writeWeightsFile(path("w.txt"), highestWeights()), std::nullopt);
    EXPECT_EQ(loadWeights(path("w.txt").string(), weights), std::nullopt);
    EXPECT_EQ(weights, highestWeights());

    const Population population = spreadPopulation();
    writeMembers(path(MEMBERS_FILE), population, 0, warnings);
    EXPECT_EQ(loadWeights(path(MEMBERS_FILE).string(), weights), std::nullopt);
    // A members file gives one weight set, the average of its members, and its resume index plays
    // no part.
    EXPECT_EQ(weights, averageOf(population));

    // An index and a single weight are far short of a whole population, so this must fail rather
    // than average what is there.
    write("short.txt", "0\n\n-10\n");
    EXPECT_NE(loadWeights(path("short.txt").string(), weights), std::nullopt);
    EXPECT_NE(loadWeights(path("absent.txt").string(), weights), std::nullopt);
    // After both failed loads the weights are still those of the last one that succeeded.
    EXPECT_EQ(weights, averageOf(population));
}

// A file saved by a Windows editor starts with a byte-order mark: each kind reads as without one.
TEST_F(WeightsFileTest, AByteOrderMarkIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    write("w.txt", mark + weightsText(highestWeights()));
    // With the mark kept, the first line would not begin with '#' and would be taken for a weight
    // line.
    write("c.txt", mark + "# tuned\r\n" + weightsText(highestWeights()));
    const Population population = spreadPopulation();
    write(MEMBERS_FILE, mark + membersText(population, 3));
    const struct {
        const char* file;
        EvaluationParameters expected;
    } cases[] = {{"w.txt", highestWeights()},
                 {"c.txt", highestWeights()},
                 {MEMBERS_FILE, averageOf(population)}};
    for (const auto& c : cases) {
        EvaluationParameters weights;
        EXPECT_EQ(loadWeights(path(c.file).string(), weights), std::nullopt) << c.file;
        EXPECT_EQ(weights, c.expected) << c.file;
    }
    // Only at the start of the file.
    std::istringstream in(weightsText(highestWeights()) + mark + "\n");
    EvaluationParameters weights;
    // Later in the text the mark is an ordinary word, so its line fails as a name without a value.
    EXPECT_EQ(parseWeights(in, weights), "expected 'name value', got '" + mark + "'");
}

// A Weights option pointed at a device, a FIFO or a directory answers at once.
TEST_F(WeightsFileTest, OnlyARegularFileIsRead) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(path("directory"));
    // /dev/zero has no end, and opening a FIFO to read normally blocks until something opens it to
    // write. A loader that simply opened and read these would hang here instead of failing.
    const std::string names[] = {"/dev/zero", path("fifo").string(), path("directory").string()};
    for (const std::string& name : names) {
        EvaluationParameters weights = highestWeights();
        EXPECT_EQ(loadWeights(name, weights), "cannot read " + name);
        EXPECT_EQ(weights, highestWeights());
    }
}

}  // namespace
}  // namespace tarn::test
