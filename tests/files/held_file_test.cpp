#include "files/held_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "files/files_fixture.h"

namespace tarn::test {
namespace {

using HeldFileTest = FilesTest;

// A file one run writes is not opened by a second one until the first lets go.
TEST_F(HeldFileTest, ASecondWriterIsRefusedUntilTheFirstCloses) {
    int first = -1;
    ASSERT_EQ(openHeldFile(path("Evolution.pgn"), first), std::nullopt);
    int second = -1;
    EXPECT_EQ(openHeldFile(path("Evolution.pgn"), second),
              path("Evolution.pgn").string() + " is being written by another run");
    EXPECT_EQ(second, -1);
    ::close(first);
    EXPECT_EQ(openHeldFile(path("Evolution.pgn"), second), std::nullopt);
    ::close(second);

    int none = -1;
    EXPECT_EQ(
        openHeldFile(path("no/dir/Evolution.pgn"), none),
        "cannot write " + path("no/dir/Evolution.pgn").string() + ": No such file or directory");
}

// A device keeps no records, so runs that write it at once do not refuse each other.
TEST_F(HeldFileTest, ADeviceIsNeverHeld) {
    for (const char* device : {"/dev/null", "/dev/full"}) {
        int first = -1;
        ASSERT_EQ(openHeldFile(device, first), std::nullopt) << device;
        int second = -1;
        EXPECT_EQ(openHeldFile(device, second), std::nullopt) << device;
        ::close(first);
        ::close(second);
    }
}

TEST_F(HeldFileTest, AWriteIsWholeOrGivesItsReason) {
    int descriptor = -1;
    ASSERT_EQ(openHeldFile(path("games.pgn"), descriptor), std::nullopt);
    EXPECT_EQ(writeWholeOrCutBack(descriptor, path("games.pgn"), "record one\n", 0), std::nullopt);
    EXPECT_EQ(writeWholeOrCutBack(descriptor, path("games.pgn"), "record two\n", 11), std::nullopt);
    ::close(descriptor);
    EXPECT_EQ(read("games.pgn"), "record one\nrecord two\n");

    // A full disk, as /dev/full is one.
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(writeWholeOrCutBack(full, "/dev/full", "lost", 0),
              "cannot write /dev/full: No space left on device");
    ::close(full);
}

}  // namespace
}  // namespace tarn::test
