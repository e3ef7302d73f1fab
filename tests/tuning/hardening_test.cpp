#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>

#include "support/evolution_process.h"
#include "tuning/test_and_tune.h"
#include "tuning_fixture.h"

namespace tarn::test {
namespace {

using TuningHardeningTest = TuningTest;

// How many warning lines name the file.
int warningsAbout(const std::string& warnings, const std::string& name) {
    int count = 0;
    for (const std::string& line : linesOf(warnings))
        if (line.find("warning: cannot ") == 0 && line.find(name) != std::string::npos) ++count;
    return count;
}

// A population file damaged in any way makes the evolution start afresh and
// leaves a whole file behind; the test tool plays with the defaults.
TEST_F(TuningHardeningTest, DamagedPopulationFileIsReplacedByAWholeOne) {
    const std::string whole = membersText(spreadPopulation(), 7);
    std::mt19937 random(31);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>(random() & 0xff));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut inside a member", whole.substr(0, whole.size() / 2)},
        {"cut after the index", whole.substr(0, 3)},
        {"garbage", garbage},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        write(MEMBERS_FILE, c.text);
        TestAndTune(options()).evolve(0);
        Population population;
        EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0) << c.name;
        EXPECT_EQ(read(MEMBERS_FILE), membersText(population, 0)) << c.name;

        write(MEMBERS_FILE, c.text);
        console.str("");
        TestAndTune(options()).testGames(1);
        EXPECT_EQ(console.str().rfind("\ngame 1 started .", 0), 0u) << c.name;
    }
    EXPECT_EQ(warnings.str(), "");
}

// Every file the tools write is blocked (a directory stands where the file or
// its temporary would go, which stops root too): the failures are warned
// about, and the match and the games are played all the same.
TEST_F(TuningHardeningTest, FilesThatCannotBeWrittenWarnAndTheGamesGoOn) {
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);
    for (const char* name : {"members.txt.tmp", STATISTICS_FILE, EVOLUTION_FILE, TESTING_FILE})
        std::filesystem::create_directory(directory / name);
    const std::string checkpoint = read(MEMBERS_FILE);

    TestAndTune evolution(options());
    evolution.evolve(1);
    EXPECT_EQ(evolution.gameCount, 2);
    EXPECT_NE(console.str().find(" game 2 started: "), std::string::npos);
    EXPECT_EQ(read(MEMBERS_FILE), checkpoint);

    console.str("");
    TestAndTune(options()).testGames(2);
    EXPECT_NE(console.str().find("\ngame 2 started ."), std::string::npos);

    // One line per failed write, each naming its file.
    const std::string text = warnings.str();
    int named = 0;
    for (const char* name : {MEMBERS_FILE, STATISTICS_FILE, EVOLUTION_FILE, TESTING_FILE}) {
        EXPECT_GE(warningsAbout(text, name), 1) << name;
        named += warningsAbout(text, name);
    }
    EXPECT_EQ(named, static_cast<int>(linesOf(text).size())) << text;
}

// Logs that open but lose their writes (a full disk): one warning each, and
// the games are played all the same.
TEST_F(TuningHardeningTest, LogsOnAFullDiskWarnOnceAndTheGamesGoOn) {
    for (const char* name : {EVOLUTION_FILE, TESTING_FILE})
        std::filesystem::create_symlink("/dev/full", directory / name);
    writeMembers(path(MEMBERS_FILE), spreadPopulation(), 48, warnings);

    TestAndTune evolution(options());
    evolution.evolve(1);
    EXPECT_EQ(evolution.gameCount, 2);
    TestAndTune(options()).testGames(2);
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
