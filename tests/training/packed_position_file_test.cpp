/*
 * Writes position records to a temporary file, reads them back, and checks how the writer and
 * reader report files they cannot use. Errors come back as optional text, with std::nullopt for
 * success, and the reader or writer itself is handed over through an optional argument. The
 * fixture's tests share one path within a process, so each must end its writers before the file is
 * removed.
 */
#include "training/packed_position_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace tarn {
namespace {

// Records told apart by their score and clocks, past one read block.
std::vector<PackedPosition> numberedPositions(int count) {
    std::vector<PackedPosition> positions(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        PackedPosition& p = positions[static_cast<std::size_t>(i)];
        p.occupancy = (1ULL << 4) | (1ULL << 60);
        // Nibbles follow the occupied squares upwards, low nibble first: 5 is the white king on
        // square 4 and 0xb, or 11, the black king on square 60.
        p.pieces[0] = 0xb5;
        // For 9000 records the scores run from -4500 to 4499, which fits 16 bits. The halfmove
        // clock repeats every 100 records, so score and move number are what expose a swapped
        // pair.
        p.score = static_cast<std::int16_t>(i - count / 2);
        p.fullmoveNumber = static_cast<std::uint16_t>(i);
        p.halfmoveClock = static_cast<std::uint8_t>(i % 100);
    }
    return positions;
}

std::vector<PackedPosition> readAll(const std::filesystem::path& path) {
    std::optional<PackedPositionReader> reader;
    EXPECT_EQ(PackedPositionReader::open(path, reader), std::nullopt);
    std::vector<PackedPosition> positions;
    // ASSERT macros cannot be used in a function that returns a value, so a failed open is only
    // recorded above and this return keeps the empty optional from being dereferenced.
    if (!reader) return positions;
    PackedPosition p;
    while (reader->next(p)) positions.push_back(p);
    // A false from next() ends the loop whatever its cause; asking for the error afterwards tells
    // the end of the data from a failed read.
    EXPECT_EQ(reader->error(), std::nullopt);
    return positions;
}

class PackedPositionFile : public ::testing::Test {
  protected:
    // The process id keeps test programs running side by side off each other's file.
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                 ("packed_" + std::to_string(::getpid()) + ".bin");
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(PackedPositionFile, WrittenRecordsReadBackInOrderAcrossBlocks) {
    const std::vector<PackedPosition> positions = numberedPositions(9000);
    {
        // The inner scope destroys the writer before the file is measured and read.
        std::optional<PackedPositionWriter> writer;
        ASSERT_EQ(PackedPositionWriter::create(path, writer), std::nullopt);
        ASSERT_EQ(writer->append(std::span(positions).first(100)), std::nullopt);
        ASSERT_EQ(writer->append(std::span(positions).subspan(100)), std::nullopt);
        EXPECT_EQ(writer->recordCount(), 9000u);
    }
    // The file is bare records with no header: 9000 * 32 = 288000 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 9000u * 32);
    EXPECT_EQ(readAll(path), positions);

    std::optional<PackedPositionReader> reader;
    ASSERT_EQ(PackedPositionReader::open(path, reader), std::nullopt);
    EXPECT_EQ(reader->recordCount(), 9000u);
    // Records are counted from 0, so 8999 is the last one and the second next() finds nothing.
    reader->seek(8999);
    PackedPosition last;
    ASSERT_TRUE(reader->next(last));
    EXPECT_EQ(last, positions.back());
    EXPECT_FALSE(reader->next(last));
}

TEST_F(PackedPositionFile, ResumeKeepsTheRecordsMadeAndCutsTheRest) {
    const std::vector<PackedPosition> positions = numberedPositions(10);
    {
        std::optional<PackedPositionWriter> writer;
        ASSERT_EQ(PackedPositionWriter::create(path, writer), std::nullopt);
        ASSERT_EQ(writer->append(positions), std::nullopt);
    }
    {
        std::optional<PackedPositionWriter> writer;
        // Keeps records 0 to 3 of the ten; appending records 4 to 9 then makes up the same ten
        // again.
        ASSERT_EQ(PackedPositionWriter::resume(path, 4, writer), std::nullopt);
        ASSERT_EQ(writer->append(std::span(positions).subspan(4)), std::nullopt);
    }
    EXPECT_EQ(readAll(path), positions);
    std::optional<PackedPositionWriter> writer;
    // Only ten records exist, so there are not 11 to keep.
    EXPECT_NE(PackedPositionWriter::resume(path, 11, writer), std::nullopt);
}

TEST_F(PackedPositionFile, ASecondWriterIsRefused) {
    std::optional<PackedPositionWriter> first, second;
    ASSERT_EQ(PackedPositionWriter::create(path, first), std::nullopt);
    // The first writer must still be alive here. Both belong to one process, so a lock that
    // conflicts only between processes would not give this refusal.
    const auto error = PackedPositionWriter::create(path, second);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, path.string() + " is being written by another run");
}

TEST_F(PackedPositionFile, AFileOfPartRecordsIsRefusedWithItsSize) {
    // The temporary stream closes at the end of this statement, so all 70 bytes, two records and 6
    // bytes over, are there before the open.
    std::ofstream(path, std::ios::binary) << std::string(70, 'x');
    std::optional<PackedPositionReader> reader;
    const auto error = PackedPositionReader::open(path, reader);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, path.string() +
                          " is not a file of 32-byte positions: its size, 70 bytes, is not a "
                          "multiple of 32");
    EXPECT_NE(PackedPositionReader::open(path.string() + ".missing", reader), std::nullopt);
    EXPECT_NE(PackedPositionReader::open(::testing::TempDir(), reader), std::nullopt);
}

TEST(PackedPositionWriter, AFullDiskIsReportedAndNothingHalfWritten) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::optional<PackedPositionWriter> writer;
    ASSERT_EQ(PackedPositionWriter::create("/dev/full", writer), std::nullopt);
    // /dev/full opens normally and fails on writing, so the error has to come from append()
    // itself, and the count must not include the three records offered.
    const auto error = writer->append(numberedPositions(3));
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, "cannot write /dev/full: No space left on device");
    EXPECT_EQ(writer->recordCount(), 0u);
}

TEST(PackedPositionWriter, AnUnwritablePathIsRefused) {
    std::optional<PackedPositionWriter> writer;
    const auto error = PackedPositionWriter::create("/nonexistent-dir/data.bin", writer);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, "cannot write /nonexistent-dir/data.bin: No such file or directory");
}

}  // namespace
}  // namespace tarn
