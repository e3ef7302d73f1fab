#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/shell_support.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

// How standard output of the program is taken away.
enum class Output { CLOSED, READER_GONE };

// Runs the built program in `directory` on `input` with its standard output
// closed, or a pipe whose reader has gone before the first byte; its exit
// status, or -1 when a signal ended it.
int runWithoutReader(const fs::path& directory, const std::string& input, Output output) {
    const fs::path inputFile = directory / "input.txt";
    std::ofstream(inputFile) << input;
    int pipeEnds[2] = {-1, -1};
    if (output == Output::READER_GONE && pipe(pipeEnds) != 0) return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        dup2(open(inputFile.c_str(), O_RDONLY), 0);
        if (output == Output::CLOSED) {
            close(1);
        } else {
            close(pipeEnds[0]);
            dup2(pipeEnds[1], 1);
        }
        execl(TARN_BINARY_DIR "/tarn", "tarn", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (output == Output::READER_GONE) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -3;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Nobody reads the program's output, from the start: it plays on through
// searches, thinking lines and the XBoard mode, and ends with status 0. The
// log gets its own lines only, none of the protocol's answers.
TEST(ShellRealHardening, RealNoReaderOfStandardOutput) {
    const std::string xboard = "xboard\nprotover 2\nnew\npost\nsd 2\ne2e4\nping 3\nquit\n";
    fs::path directory;
    for (const Output output : {Output::CLOSED, Output::READER_GONE}) {
        directory = test::freshDirectory("tarn-no-reader");
        EXPECT_EQ(runWithoutReader(directory, "help sd 2 go e7e5 undo undo quit\n", output), 0);
        EXPECT_EQ(runWithoutReader(directory, "test 0\n", output), 0);
        EXPECT_EQ(runWithoutReader(directory, xboard, output), 0);
        const std::vector<std::string> log = test::fileLines((directory / "xboard.txt").string());
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[0], "new");
        EXPECT_EQ(log[1], "sd 2");
        EXPECT_EQ(log[2], "XBoard move e2e4");
        EXPECT_EQ(log[3].rfind("engine move ", 0), 0u);
        EXPECT_EQ(log[4], "quit");
    }
    fs::remove_all(directory);
}

}  // namespace
}  // namespace tarn
