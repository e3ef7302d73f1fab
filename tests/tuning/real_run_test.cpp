#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <functional>
#include <thread>

#include "tuning/test_and_tune.h"
#include "tuning_fixture.h"

namespace tarn::test {
namespace {

// A process that runs "evolution 1" in the test directory with its console
// going to a file, killed with SIGKILL at the latest when it goes out of scope.
class EvolutionProcess {
  public:
    // The tool itself in a forked child, with a short time per move.
    static EvolutionProcess forked(const std::filesystem::path& directory,
                                   const std::filesystem::path& console) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::ofstream out(console);
            ToolOptions options;
            options.directory = directory;
            options.timePerMove = 50;
            options.out = &out;
            TestAndTune(options).evolve(1);
            _exit(0);
        }
        return EvolutionProcess(pid, console);
    }

    // The built program, reading "evolution 1" from its standard input.
    static EvolutionProcess program(const std::filesystem::path& directory,
                                    const std::filesystem::path& console) {
        const std::filesystem::path input = directory / "input.txt";
        std::ofstream(input) << "evolution 1\n";
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(directory.c_str()) != 0) _exit(127);
            const int in = open(input.c_str(), O_RDONLY);
            const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            execl(TARN_BINARY_DIR "/tarn", "tarn", static_cast<char*>(nullptr));
            _exit(127);
        }
        return EvolutionProcess(pid, console);
    }

    EvolutionProcess(EvolutionProcess&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)), console_(other.console_) {}
    ~EvolutionProcess() { kill(); }

    // Waits until the console text satisfies the condition; false if the
    // process ended first or nothing happened for a very long time.
    bool waitFor(const std::function<bool(const std::string&)>& condition) {
        for (int poll = 0; poll < 120000; ++poll) {
            if (condition(consoleText())) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return condition(consoleText());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string consoleText() const {
        std::ifstream in(console_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    EvolutionProcess(pid_t pid, std::filesystem::path console)
        : pid_(pid), console_(std::move(console)) {}

    pid_t pid_;
    std::filesystem::path console_;
};

// Has the console shown the start of this game and at least one dot after it?
std::function<bool(const std::string&)> gameUnderWay(int game) {
    return [game](const std::string& text) {
        const std::size_t at = text.find(" game " + std::to_string(game) + " started: ");
        return at != std::string::npos && text.find('.', text.find('\n', at)) != std::string::npos;
    };
}

// The "Member a vs. Member b" of a game's console line.
std::string pairingOf(const std::string& text, int game) {
    const std::string marker = " game " + std::to_string(game) + " started: ";
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

using RealRunTest = TuningTest;

TEST_F(RealRunTest, RealKilledEvolutionResumesWithTheInterruptedMatch) {
    std::string checkpoint;
    {
        EvolutionProcess run = EvolutionProcess::forked(directory, directory / "console1.txt");
        // Game 3 opens the match of position 1, whose checkpoint is on disk by then.
        ASSERT_TRUE(run.waitFor(gameUnderWay(3)));
        checkpoint = read(MEMBERS_FILE);
        ASSERT_EQ(linesOf(checkpoint).front(), "1");
        // Killed during the second game of that match.
        ASSERT_TRUE(run.waitFor(gameUnderWay(4)));
        run.kill();
        EXPECT_EQ(pairingOf(run.consoleText(), 3).rfind("Member 2 vs. Member ", 0), 0u);
    }
    EXPECT_EQ(read(MEMBERS_FILE), checkpoint);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 1);
    const std::string log = read(EVOLUTION_FILE);

    EvolutionProcess resumed = EvolutionProcess::forked(directory, directory / "console2.txt");
    ASSERT_TRUE(resumed.waitFor(gameUnderWay(2)));
    resumed.kill();
    const std::string text = resumed.consoleText();
    const std::string first = pairingOf(text, 1);
    ASSERT_EQ(first.rfind("Member 2 vs. Member ", 0), 0u) << text;
    const int opponent = std::stoi(first.substr(20));
    EXPECT_GE(opponent, 3);
    EXPECT_LE(opponent, 50);
    EXPECT_EQ(pairingOf(text, 2), "Member " + std::to_string(opponent) + " vs. Member 2");
    EXPECT_EQ(read(EVOLUTION_FILE).rfind(log, 0), 0u);
}

TEST_F(RealRunTest, RealProgramCheckpointsBeforeItsFirstMatch) {
    std::string checkpoint;
    {
        EvolutionProcess run = EvolutionProcess::program(directory, directory / "console1.txt");
        ASSERT_TRUE(run.waitFor(gameUnderWay(1))) << run.consoleText();
        run.kill();
        EXPECT_EQ(pairingOf(run.consoleText(), 1).rfind("Member 1 vs. Member ", 0), 0u);
    }
    checkpoint = read(MEMBERS_FILE);
    EXPECT_EQ(linesOf(checkpoint).size(), 1802u);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
    EXPECT_EQ(linesOf(read(STATISTICS_FILE)).size(), 39u);

    EvolutionProcess resumed = EvolutionProcess::program(directory, directory / "console2.txt");
    ASSERT_TRUE(resumed.waitFor(gameUnderWay(1))) << resumed.consoleText();
    resumed.kill();
    EXPECT_EQ(pairingOf(resumed.consoleText(), 1).rfind("Member 1 vs. Member ", 0), 0u);
    // The resumed run found the population and made no new one.
    EXPECT_EQ(read(MEMBERS_FILE), checkpoint);
    EXPECT_EQ(linesOf(read(STATISTICS_FILE)).size(), 39u);
}

}  // namespace
}  // namespace tarn::test
