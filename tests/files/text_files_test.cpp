/*
 * Runs the text file helpers on real files in the fixture's directory and checks what ends up on
 * disk together with the exact text each helper reports. Most tests first write a known file, then
 * call a helper and read the result back. Failures come out in two forms: a line added to a
 * warning stream, or an optional string in which nullopt means success. The byte order mark and
 * bounded line tests work on strings in memory.
 */
#include "files/text_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "files/files_fixture.h"

namespace tarn::test {
namespace {

using TextFilesTest = FilesTest;

// The new content stands alone, however long the old one was, with the mode of a
// file made like any other and no temporary left beside it.
TEST_F(TextFilesTest, ReplaceFileReplacesTheWholeContent) {
    // The old content is far longer than the new, so overwriting without cutting the file would
    // leave a tail of x after "short".
    write("members.txt", std::string(10000, 'x'));
    std::ostringstream warnings;
    replaceFile(path("members.txt"), "short\n", warnings);
    EXPECT_EQ(read("members.txt"), "short\n");
    EXPECT_EQ(warnings.str(), "");
    // The whole listing is compared, so a temporary left in the directory would show up as a
    // second name.
    EXPECT_EQ(names(), std::vector<std::string>{"members.txt"});
    struct stat status {};
    ASSERT_EQ(::stat(path("members.txt").c_str(), &status), 0);
    // An ordinary file created with 0666 gets 0644 under a umask of 022. A temporary made with
    // mkstemp starts at 0600, and that mode must not reach the finished file.
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    // The target does not exist yet and the content is empty, but a file must still appear.
    replaceFile(path("new.txt"), "", warnings);
    EXPECT_TRUE(std::filesystem::is_regular_file(path("new.txt")));
    EXPECT_EQ(read("new.txt"), "");
}

// A write that cannot happen leaves what was there, removes its temporary and
// says so once: as a warning line, or as the reason for a caller that stops.
TEST_F(TextFilesTest, AFailedReplacementLeavesTheOldFileAndIsReported) {
    // A directory under the target's name makes the replacement fail whatever the user's
    // permissions, because a file cannot be renamed onto a directory.
    std::filesystem::create_directory(path("taken"));
    write("taken/inside.txt", "kept");
    std::ostringstream warnings;
    replaceFile(path("taken"), "new", warnings);
    EXPECT_EQ(warnings.str(),
              "warning: cannot write " + path("taken").string() + ": Is a directory\n");
    EXPECT_EQ(read("taken/inside.txt"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});

    const auto missing = path("no/such/dir/file.txt");
    // This variant returns the bare reason, without the "warning: " prefix or the line end that
    // the stream gets.
    EXPECT_EQ(replaceFileOrFail(missing, "new"),
              "cannot write " + missing.string() + ": No such file or directory");
    EXPECT_EQ(replaceFileOrFail(path("fine.txt"), "new"), std::nullopt);
    EXPECT_EQ(read("fine.txt"), "new");
}

// Only regular files are read, and never more than the limit: a FIFO is not
// waited on, a device is not read without end.
TEST_F(TextFilesTest, ReadRegularFileReadsOnlyRegularFilesUpToTheLimit) {
    write("weights.txt", "doubledPawn -10\n");
    EXPECT_EQ(readRegularFile(path("weights.txt"), 1000), "doubledPawn -10\n");
    // "doubledPawn" is exactly 11 characters, so a limit of 11 cuts before the space. The cut is
    // not reported, unlike in readWholeRegularFile, which refuses a file over its limit.
    EXPECT_EQ(readRegularFile(path("weights.txt"), 11), "doubledPawn");
    write("empty.txt", "");
    // An empty file gives an empty string; nullopt is kept for paths that are not readable regular
    // files.
    EXPECT_EQ(readRegularFile(path("empty.txt"), 10), "");

    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder"));
    for (const std::filesystem::path& other :
         {path("fifo"), path("folder"), path("missing.txt"), std::filesystem::path("/dev/zero")}) {
        EXPECT_EQ(readRegularFile(other, 100), std::nullopt) << other;
    }
}

TEST_F(TextFilesTest, ReadWholeRegularFileRefusesWhatIsLargerOrNotAFile) {
    write("one-mib.txt", std::string(1 << 20, 'a'));
    // One byte past the limit of 1048576 is enough for a refusal, while the file of exactly that
    // size above is read whole.
    write("larger.txt", std::string((1 << 20) + 1, 'a'));
    std::filesystem::create_directory(path("folder"));
    std::string content = "before";
    EXPECT_EQ(readWholeRegularFile(path("one-mib.txt"), 1 << 20, content), std::nullopt);
    EXPECT_EQ(content.size(), 1u << 20);

    // The successful read replaced the content, so the marker is set again. The three refusals
    // that follow must all leave it as it is, which the last line checks.
    content = "before";
    EXPECT_EQ(readWholeRegularFile(path("larger.txt"), 1 << 20, content),
              "cannot read " + path("larger.txt").string() + ": larger than 1 MiB");
    EXPECT_EQ(readWholeRegularFile(path("folder"), 1 << 20, content),
              "cannot read " + path("folder").string() + ": not a regular file");
    EXPECT_EQ(readWholeRegularFile(path("missing"), 1 << 20, content),
              "cannot read " + path("missing").string());
    EXPECT_EQ(content, "before");
}

// Both appends and the failure share one warning stream, so the final comparison shows that the
// failure added a single line and nothing else.
TEST_F(TextFilesTest, AppendToFileCreatesThenAddsAndWarnsOnceOnFailure) {
    std::ostringstream warnings;
    appendToFile(path("Evolution.pgn"), "first\n", warnings);
    appendToFile(path("Evolution.pgn"), "second\n", warnings);
    EXPECT_EQ(read("Evolution.pgn"), "first\nsecond\n");
    EXPECT_EQ(warnings.str(), "");

    const auto missing = path("no/such/dir/Evolution.pgn");
    appendToFile(missing, "lost\n", warnings);
    EXPECT_EQ(warnings.str(),
              "warning: cannot write " + missing.string() + ": No such file or directory\n");
}

TEST_F(TextFilesTest, EndsMidLineOnlyForARegularFileWithoutAFinalLineEnd) {
    write("cut.pgn", "1. e4");
    write("whole.pgn", "1. e4\n");
    write("empty.pgn", "");
    EXPECT_TRUE(endsMidLine(path("cut.pgn")));
    EXPECT_FALSE(endsMidLine(path("whole.pgn")));
    EXPECT_FALSE(endsMidLine(path("empty.pgn")));
    EXPECT_FALSE(endsMidLine(path("missing.pgn")));
    // The fixture's own directory stands for a path that exists but is no regular file.
    EXPECT_FALSE(endsMidLine(directory));
}

TEST(TextFiles, ByteOrderMarkIsDroppedOnlyAtTheStart) {
    // The literal is split after the mark because a hex escape takes every hex digit that follows,
    // and the d of doubledPawn is one. The later rows keep a mark that is not at the start and one
    // with only two of its three bytes.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "doubledPawn -10",
         "doubledPawn -10"},
        {"doubledPawn -10", "doubledPawn -10"},
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        dropByteOrderMark(line);
        EXPECT_EQ(line, c.expected) << c.line;
    }
}

TEST_F(TextFilesTest, BoundedLinesKeepTheirStartAndSayWhenTheyWereCut) {
    // With a limit of 4, "abcdefgh" gives "abcd" marked as cut, and its remaining characters are
    // skipped so that "xy" is the next line. A final line end does not start another, empty line.
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> cuts;
    } cases[] = {
        {"ab\ncd", {"ab", "cd"}, {false, false}},
        {"ab\n\n", {"ab", ""}, {false, false}},
        {"", {}, {}},
        {"abcdefgh\nxy\n", {"abcd", "xy"}, {true, false}},
        {std::string(100000, '\0'), {std::string(4, '\0')}, {true}},  // a file without line ends
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<std::string> lines;
        std::vector<bool> cuts;
        std::string line;
        // The flag outlives each round, so the call has to clear it again for a short line that
        // follows a cut one.
        for (bool cut = false; getBoundedLine(in, line, 4, cut);) {
            lines.push_back(line);
            cuts.push_back(cut);
        }
        EXPECT_EQ(lines, c.lines) << c.text.substr(0, 20);
        EXPECT_EQ(cuts, c.cuts) << c.text.substr(0, 20);
    }
}

TEST_F(TextFilesTest, AFileKeptAsideNeverReplacesOneKeptEarlier) {
    // The plain .damaged name is taken beforehand, so the first file moved gets .2 and the next
    // one .3.
    write("members.txt.damaged", "first");
    write("members.txt", "second");
    EXPECT_EQ(keepAside(path("members.txt"), ".damaged"), path("members.txt.damaged.2"));
    EXPECT_FALSE(std::filesystem::exists(path("members.txt")));
    write("members.txt", "third");
    EXPECT_EQ(keepAside(path("members.txt"), ".damaged"), path("members.txt.damaged.3"));
    EXPECT_EQ(read("members.txt.damaged"), "first");
    EXPECT_EQ(read("members.txt.damaged.2"), "second");
    EXPECT_EQ(read("members.txt.damaged.3"), "third");
    EXPECT_EQ(keepAside(path("absent"), ".damaged"), std::nullopt);
}

}  // namespace
}  // namespace tarn::test
