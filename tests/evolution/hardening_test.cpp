#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "support/evolution_process.h"

namespace tarn::test {
namespace {

using TuningHardeningTest = ToolTest;

// How many warning lines name the file.
int warningsAbout(const std::string& warnings, const std::string& name) {
    int count = 0;
    for (const std::string& line : linesOf(warnings))
        if (line.find("warning: cannot ") == 0 && line.find(name) != std::string::npos) ++count;
    return count;
}

// A population file damaged in any way makes the evolution start afresh and
// leaves a whole file behind, the damaged one kept beside it, never over an
// earlier one; the test tool plays with the defaults and says so.
TEST_F(TuningHardeningTest, DamagedPopulationFileIsReplacedByAWholeOne) {
    const std::string whole = membersText(spreadPopulation(), 7);
    std::mt19937 random(31);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>(random() & 0xff));
    const struct {
        const char* name;
        std::string text;
        const char* kept;
        int wholeMembers;
    } cases[] = {
        {"cut inside a member", whole.substr(0, whole.size() / 2), "members.txt.damaged", 25},
        {"cut after the index", whole.substr(0, 3), "members.txt.damaged.2", 0},
        {"garbage", garbage, "members.txt.damaged.3", 2},
        {"empty", "", nullptr, 0},
    };
    for (const auto& c : cases) {
        write(MEMBERS_FILE, c.text);
        warnings.str("");
        EnginePair(options()).evolve(0);
        Population population;
        EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0) << c.name;
        EXPECT_EQ(read(MEMBERS_FILE), membersText(population, 0)) << c.name;
        if (c.kept) {
            EXPECT_EQ(read(c.kept), c.text) << c.name;
            EXPECT_EQ(warnings.str(), "warning: " + path(MEMBERS_FILE).string() +
                                          " held no whole population: kept as " +
                                          path(c.kept).string() + ", a new population starts\n");
        } else {
            EXPECT_EQ(warnings.str(), "") << c.name;
        }

        write(MEMBERS_FILE, c.text);
        console.str("");
        warnings.str("");
        EnginePair(options()).testGames(1);
        EXPECT_EQ(console.str().rfind("\ngame 1 started .", 0), 0u) << c.name;
        EXPECT_EQ(warnings.str(), c.text.empty()
                                      ? ""
                                      : "warning: " + path(MEMBERS_FILE).string() +
                                            " holds no whole population (" +
                                            std::to_string(c.wholeMembers) +
                                            " of 50 members): its average is taken with default "
                                            "weights for the rest\n")
            << c.name;
    }
    EXPECT_FALSE(exists("members.txt.damaged.4"));
}

// Every file the tools write is blocked (a directory stands where the file
// would go, which stops root too): the failures are warned about, and the
// learning and the games go on all the same.
TEST_F(TuningHardeningTest, FilesThatCannotBeWrittenWarnAndTheGamesGoOn) {
    for (const char* name : {MEMBERS_FILE, STATISTICS_FILE, EVOLUTION_FILE, TESTING_FILE})
        std::filesystem::create_directory(directory / name);
    // The first population lives on in memory only.
    EnginePair(options()).evolve(0);
    EXPECT_EQ(warningsAbout(warnings.str(), MEMBERS_FILE), 1) << warnings.str();

    std::filesystem::remove(directory / MEMBERS_FILE);
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);
    EnginePair evolution(options());
    evolution.evolve(1);
    EXPECT_EQ(evolution.gameCount, 2);
    EXPECT_NE(console.str().find(" game 2 started: "), std::string::npos);

    console.str("");
    EnginePair(options()).testGames(2);
    EXPECT_NE(console.str().find("\ngame 2 started ."), std::string::npos);

    // One line per failed write, each naming its file.
    const std::string text = warnings.str();
    int named = 0;
    for (const char* name : {MEMBERS_FILE, STATISTICS_FILE, EVOLUTION_FILE, TESTING_FILE}) {
        EXPECT_GE(warningsAbout(text, name), 1) << name;
        named += warningsAbout(text, name);
    }
    EXPECT_EQ(named, static_cast<int>(linesOf(text).size())) << text;
    // No temporary is left behind by the failed writes.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++entries;
    EXPECT_EQ(entries, 4);
}

// readMembers in a child process that an alarm ends after a few seconds, so
// a reader that blocks or never stops fails the test instead of hanging it;
// the result, or -2 when the child did not finish.
int readMembersInChild(const std::filesystem::path& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(5);
        Population population = spreadPopulation();
        const int result = readMembers(path, population);
        _exit(population == spreadPopulation() ? result + 1 : 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -2;
}

// What is not a regular file is not read, and a regular file only as far as
// a population can reach: the reader neither blocks nor fills the memory,
// and the tools then start a new population.
TEST_F(TuningHardeningTest, PopulationFileThatIsNoRegularFileIsNotRead) {
    std::filesystem::create_symlink("/dev/zero", directory / "zero.txt");
    ASSERT_EQ(mkfifo(path("fifo.txt").c_str(), 0644), 0);
    std::filesystem::create_directory(directory / "directory.txt");
    write("huge.txt", "");
    std::error_code error;
    std::filesystem::resize_file(path("huge.txt"), std::uintmax_t{8} << 30, error);
    for (const char* name : {"zero.txt", "fifo.txt", "directory.txt", "huge.txt"}) {
        if (error && std::string(name) == "huge.txt") continue;  // no sparse files here
        EXPECT_EQ(readMembersInChild(path(name)), -1) << name;
    }

    // The evolution neither blocks on a FIFO of that name nor keeps it.
    std::filesystem::rename(path("fifo.txt"), path(MEMBERS_FILE));
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        EnginePair(options()).evolve(0);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
}

// Logs that open but lose their writes (a full disk): one warning each, and
// the games are played all the same.
TEST_F(TuningHardeningTest, LogsOnAFullDiskWarnOnceAndTheGamesGoOn) {
    for (const char* name : {EVOLUTION_FILE, TESTING_FILE})
        std::filesystem::create_symlink("/dev/full", directory / name);
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);

    EnginePair evolution(options());
    evolution.evolve(1);
    EXPECT_EQ(evolution.gameCount, 2);
    EnginePair(options()).testGames(2);
    EXPECT_NE(console.str().find("\ngame 2 started ."), std::string::npos);

    const std::string text = warnings.str();
    EXPECT_EQ(warningsAbout(text, EVOLUTION_FILE), 1) << text;
    EXPECT_EQ(warningsAbout(text, TESTING_FILE), 1) << text;
    EXPECT_EQ(linesOf(text).size(), 2u) << text;
}

// The program itself with a working directory that nobody may write in, not
// even root: the tools and the XBoard mode run, warn on standard error and
// end with status 0.
TEST_F(TuningHardeningTest, RealProgramInAReadOnlyWorkingDirectory) {
    const struct {
        const char* input;
        const char* warned;
        const char* shown;
    } cases[] = {
        {"test 0\n", TESTING_FILE, ""},
        {"evolution 0\n", STATISTICS_FILE, ""},
        {"xboard\nprotover 2\nping 4\nquit\n", "xboard.txt", "pong 4\n"},
    };
    for (const auto& c : cases) {
        write("input.txt", c.input);
        const pid_t pid =
            startProgram("/proc", path("input.txt"), path("out.txt"), path("err.txt"));
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.input;
        const std::string errors = read("err.txt");
        EXPECT_GE(warningsAbout(errors, c.warned), 1) << c.input << errors;
        EXPECT_NE(read("out.txt").find(c.shown), std::string::npos) << c.input;
    }
}

// "evolution" killed with SIGKILL at random moments (a fixed seed draws them),
// over and over in the same directory: after every kill the checkpoint is
// either not yet written or a whole population file that reads back exactly.
TEST_F(TuningHardeningTest, RealKilledAtRandomMomentsTheCheckpointIsAlwaysWhole) {
    std::mt19937 random(2718);
    std::uniform_int_distribution<int> moment(0, 1200);
    int checkpoints = 0;
    for (int kill = 0; kill < 30; ++kill) {
        EvolutionProcess run = EvolutionProcess::forked(directory, directory / "console.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        run.kill();
        if (!exists(MEMBERS_FILE)) {
            EXPECT_EQ(checkpoints, 0) << "the checkpoint vanished at kill " << kill;
            continue;
        }
        ++checkpoints;
        Population population;
        const int resumeIndex = readMembers(path(MEMBERS_FILE), population);
        ASSERT_GE(resumeIndex, 0) << "kill " << kill;
        ASSERT_LE(resumeIndex, 48) << "kill " << kill;
        EXPECT_EQ(read(MEMBERS_FILE), membersText(population, resumeIndex)) << "kill " << kill;
    }
    EXPECT_GT(checkpoints, 20);
}

}  // namespace
}  // namespace tarn::test
