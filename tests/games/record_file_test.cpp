#include "games/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

using RecordFileTest = TuningTest;

TEST_F(RecordFileTest, RecordsReachTheFileWholeAndInOrder) {
    write("games.pgn", "old content that is replaced");
    std::optional<RecordFile> file;
    ASSERT_EQ(RecordFile::open(path("games.pgn"), file), std::nullopt);
    EXPECT_EQ(file->append("first\n\n"), std::nullopt);
    EXPECT_EQ(file->append(""), std::nullopt);
    EXPECT_EQ(file->append("second\n\n"), std::nullopt);
    EXPECT_EQ(read("games.pgn"), "first\n\nsecond\n\n");
    // The records of the run before (one that was stopped, say) are kept.
    EXPECT_EQ(file->keptAside(), path("games.pgn.old"));
    EXPECT_EQ(read("games.pgn.old"), "old content that is replaced");

    std::optional<RecordFile> nowhere;
    const auto error = RecordFile::open(path("absent/games.pgn"), nowhere);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error,
              "cannot write " + path("absent/games.pgn").string() + ": No such file or directory");
    EXPECT_FALSE(nowhere);
}

// A second run on a file that a first is writing is refused and cuts nothing; once the
// first has ended, the file is free again.
TEST_F(RecordFileTest, ASecondRunOnTheSameFileIsRefused) {
    std::optional<RecordFile> first;
    ASSERT_EQ(RecordFile::open(path("games.pgn"), first), std::nullopt);
    ASSERT_EQ(first->append("first\n\n"), std::nullopt);
    std::optional<RecordFile> second;
    EXPECT_EQ(RecordFile::open(path("games.pgn"), second),
              path("games.pgn").string() + " is being written by another run");
    EXPECT_FALSE(second);
    EXPECT_EQ(read("games.pgn"), "first\n\n");
    first.reset();
    EXPECT_EQ(RecordFile::open(path("games.pgn"), second), std::nullopt);
    EXPECT_EQ(read("games.pgn"), "");
    EXPECT_EQ(read("games.pgn.old"), "first\n\n");
}

// A FIFO without a reader would block the run before its first game.
TEST_F(RecordFileTest, AFifoOrADirectoryIsRefused) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::optional<RecordFile> file;
    EXPECT_EQ(RecordFile::open(path("fifo"), file),
              "cannot write " + path("fifo").string() + ": not a regular file");
    EXPECT_FALSE(file);
    EXPECT_EQ(RecordFile::open(directory, file),
              "cannot write " + directory.string() + ": Is a directory");
    EXPECT_FALSE(file);
}

TEST_F(RecordFileTest, AFullDiskIsAnErrorNamingTheFile) {
    std::optional<RecordFile> file;
    // On Linux this device opens normally and fails each write for lack of space, so the error
    // must come from append and not from open.
    ASSERT_EQ(RecordFile::open("/dev/full", file), std::nullopt);
    EXPECT_EQ(file->append("a record\n"), "cannot write /dev/full: No space left on device");
}

// A file size limit cuts the second record after 40 of its bytes.
TEST_F(RecordFileTest, ARecordCutShortIsTakenBackToTheOneBefore) {
    std::optional<RecordFile> file;
    ASSERT_EQ(RecordFile::open(path("games.pgn"), file), std::nullopt);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails
    // with an error that append can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised again later. The first record takes 60
    // of the 100 bytes and the second would need 120.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string record(60, 'x');
    const auto first = file->append(record);
    const auto second = file->append(std::string(60, 'y'));
    // Limit and handler are restored before the results are checked, because a failing ASSERT
    // returns at once and would leave both in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(first, std::nullopt);
    ASSERT_TRUE(second);
    EXPECT_NE(second->find("File too large"), std::string::npos) << *second;
    EXPECT_EQ(read("games.pgn"), record);
    // Room again: the next record follows the last whole one.
    EXPECT_EQ(file->append("z"), std::nullopt);
    EXPECT_EQ(read("games.pgn"), record + "z");
}

}  // namespace
}  // namespace tarn::test
