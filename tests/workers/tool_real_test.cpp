// The parallel tools as built: the same files on one worker, four workers and
// an MPI job, for evolution, test, selfplay, match and datagen; each other's
// population files resumed by the console's "evolution"; kills of the scheduler and
// of a worker; a killed datagen resumed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "support/evolution_process.h"
#include "support/script_engine.h"

namespace tarn::test {
namespace {

// Starts a program in `directory` with its output on files; its pid.
pid_t startIn(const std::filesystem::path& directory, std::vector<std::string> command,
              const std::filesystem::path& output, const std::filesystem::path& errors) {
    // The command is taken by value, so its strings are writable and stay alive in the child until
    // execv replaces the process, which is what argv's plain char pointers need.
    const pid_t pid = fork();
    if (pid == 0) {
        // The directory is changed before the output files are opened, so a relative output path
        // would be resolved inside it. A failed step leaves through _exit, which skips the test
        // program's own exit handlers and buffers copied by fork; waitExit then reports 127.
        if (chdir(directory.c_str()) != 0) _exit(127);
        dup2(open("/dev/null", O_RDONLY), 0);
        // O_TRUNC empties the file at each start, so a test that starts the tool again in the same
        // directory ends up reading the later run's output alone.
        dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        // execv does no PATH search, so the first word must be the program's path, and it returns
        // only on failure.
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the process and reaps it. An ordinary exit gives a status from 0 to 255, so -1
// unmistakably marks an end by a signal.
int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> toolCommand(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TARN_BINARY_DIR "/tarn-tool");
    return arguments;
}

// Works on its own copy, so a base command such as DATAGEN can be extended many times. The extra
// words go last, and the tests count on the later of two equal options winning: DATAGEN with
// "--games 24" added holds both 8 and 24 and plays 24.
std::vector<std::string> with(std::vector<std::string> words,
                              const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

#ifdef TARN_MPIEXEC
// The tool's command on `ranks` ranks of an MPI job on this machine.
std::vector<std::string> onMpi(int ranks, const std::vector<std::string>& arguments) {
    // Containers often forbid the cross-process memory copy of Open MPI's shared-memory transport.
    std::vector<std::string> mpi = {TARN_MPIEXEC, "--oversubscribe",
                                    "-np",        std::to_string(ranks),
                                    "--mca",      "btl_vader_single_copy_mechanism",
                                    "none"};
    // Open MPI's launcher refuses to run as root unless told otherwise, as is usual in a
    // container.
    if (geteuid() == 0) mpi.push_back("--allow-run-as-root");
    return with(with(mpi, toolCommand(arguments)), {"--mpi"});
}
#endif

// A log without its Date and Time tags, the only lines that may differ between runs.
std::string withoutClockTags(const std::string& log) {
    std::string kept;
    for (const std::string& line : linesOf(log)) {
        // The opening quote is part of each prefix, so "[TimeControl" lines are kept and still
        // compared.
        if (!line.starts_with("[Date \"") && !line.starts_with("[Time \"")) kept += line + '\n';
    }
    return kept;
}

// 64-bit FNV-1a: a digest of a text that is the same on every machine.
std::uint64_t digestOf(const std::string& text) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    // The byte is mixed in before the multiplication, which wraps modulo 2^64. The cast matters
    // where char is signed: byte 0xE9 would otherwise widen to 0xFFFFFFFFFFFFFFE9 and flip the
    // digest's upper bits, giving another result than on a machine with unsigned char.
    for (const char c : text) digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return digest;
}

// Runs the tool as a real process and compares what it leaves on disk. Runs to be compared get a
// subdirectory each through runTool, while the kill and resume tests start the tool in the
// fixture's directory itself, where the next start finds the earlier files.
class ToolRealTest : public ToolTest {
  protected:
    // Runs the tool to its end in a directory of its own; that directory.
    std::filesystem::path runTool(const std::string& name, std::vector<std::string> command) {
        const std::filesystem::path place = directory / name;
        // An existing directory is no error here, so a second call with the same name runs among
        // the files of the first; the datagen text round trip needs that.
        std::filesystem::create_directory(place);
        const pid_t pid = startIn(place, std::move(command), place / "out.txt", place / "err.txt");
        // EXPECT, not ASSERT: a function that returns a value cannot use ASSERT. A failed run is
        // recorded with its error output, and the test goes on.
        EXPECT_EQ(waitExit(pid), 0) << name << ": " << readIn(place, "err.txt");
        return place;
    }

    // Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
    // empty text, so tests also check counts or contents besides equality.
    static std::string readIn(const std::filesystem::path& place, const char* name) {
        std::ifstream in(place / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The members and statistics must match byte for byte; the game log is compared without its
    // clock tags, in file order, so games written in another order fail too.
    void expectSameFiles(const std::filesystem::path& a, const std::filesystem::path& b) {
        EXPECT_EQ(readIn(a, MEMBERS_FILE), readIn(b, MEMBERS_FILE)) << b;
        EXPECT_EQ(readIn(a, STATISTICS_FILE), readIn(b, STATISTICS_FILE)) << b;
        EXPECT_EQ(withoutClockTags(readIn(a, EVOLUTION_FILE)),
                  withoutClockTags(readIn(b, EVOLUTION_FILE)))
            << b;
    }
};

TEST_F(ToolRealTest, RealRunsGiveTheSameFilesOnOneFourAndMpiWorkers) {
    const std::vector<std::string> evolution = {"evolution", "1", "--depth", "1", "--seed", "99"};
    const auto one = runTool("one", toolCommand(with(evolution, {"--jobs", "1"})));
    const auto four = runTool("four", toolCommand(with(evolution, {"--jobs", "4"})));
    EXPECT_EQ(linesOf(readIn(one, MEMBERS_FILE)).size(), 1802u);
    const std::string log = readIn(one, EVOLUTION_FILE);
    // One generation is 49 matches of two games, hence 98 records. With eight tags each, the log
    // must hold 98 * 8 = 784 opening brackets, so a missing game or an extra tag shows up.
    EXPECT_EQ(std::count(log.begin(), log.end(), '['), 98 * 8);
    expectSameFiles(one, four);
#ifdef TARN_MPIEXEC
    // One rank schedules and the others play, so five ranks give four workers, like the run with
    // --jobs 4.
    expectSameFiles(one, runTool("mpi", onMpi(5, evolution)));
#endif

    const std::vector<std::string> test = {"test", "6", "--depth", "2", "--seed", "5"};
    const auto testOne = runTool("test-one", toolCommand(with(test, {"--jobs", "1"})));
    const auto testFour = runTool("test-four", toolCommand(with(test, {"--jobs", "4"})));
    const std::string games = readIn(testOne, TESTING_FILE);
    EXPECT_NE(games.find("[Round \"6\"]"), std::string::npos);
    EXPECT_NE(games.find("\nDraws: "), std::string::npos);
    EXPECT_EQ(withoutClockTags(games), withoutClockTags(readIn(testFour, TESTING_FILE)));
#ifdef TARN_MPIEXEC
    const auto testRanks = runTool("test-mpi", onMpi(4, test));
    EXPECT_EQ(withoutClockTags(games), withoutClockTags(readIn(testRanks, TESTING_FILE)));
#endif
    // The console lines, in the order games started and ended.
    EXPECT_NE(readIn(testFour, "out.txt").find("\ngame 6 started "), std::string::npos);
}

TEST_F(ToolRealTest, RealNodeBoundedRunsGiveTheSameFilesTwice) {
    // No time limit and no depth limit but the node budget's.
    const std::vector<std::string> test = {"test", "4", "--nodes", "1500", "--seed", "3"};
    // A node budget, unlike a time limit, does not depend on how fast or how loaded the machine
    // is, so runs with one and three workers can be expected to agree exactly.
    const auto testOne = runTool("test-one", toolCommand(with(test, {"--jobs", "1"})));
    const auto testThree = runTool("test-three", toolCommand(with(test, {"--jobs", "3"})));
    const std::string games = readIn(testOne, TESTING_FILE);
    EXPECT_NE(games.find("[Round \"4\"]"), std::string::npos);
    EXPECT_EQ(withoutClockTags(readIn(testThree, TESTING_FILE)), withoutClockTags(games));

    const std::vector<std::string> evolution = {"evolution", "1", "--nodes", "300", "--seed", "4"};
    const auto one = runTool("evolution-one", toolCommand(with(evolution, {"--jobs", "1"})));
    const auto three = runTool("evolution-three", toolCommand(with(evolution, {"--jobs", "3"})));
    // 49 matches of two games each; counted first so that the comparison below is not between two
    // empty logs.
    EXPECT_EQ(occurrences(readIn(one, EVOLUTION_FILE), "[Event "), 98u);
    expectSameFiles(one, three);

    // And the same files as every earlier build wrote from these seeds, byte for byte
    // but for the calendar's tags: what the generator gives the games, the keys and
    // the learning is unchanged.
    EXPECT_EQ(digestOf(withoutClockTags(games)), 0x9b83d3829548d83fu);
    // These digests pin the results themselves, not just agreement between two runs. A change that
    // alters a single move, key or learned weight here changes them, even if one and three workers
    // still agree.
    EXPECT_EQ(digestOf(withoutClockTags(readIn(one, EVOLUTION_FILE))), 0x7bb7c63cab7047a7u);
    EXPECT_EQ(digestOf(readIn(one, MEMBERS_FILE)), 0x337ed9c82280e4cfu);
    EXPECT_EQ(digestOf(readIn(one, STATISTICS_FILE)), 0xc0f5548939750774u);
}

// The records of a match's file by their Round tag: the file holds them in the order they ended.
// Unused where tarn-tool was built without MPI.
[[maybe_unused]] std::map<int, std::string> recordsByRound(const std::string& log) {
    std::map<int, std::string> records;
    const std::string opening = "[Event ";
    // Each record runs from one "[Event " to the next. For the last one next is npos, and substr
    // cuts the oversized length at the end of the text; at then becomes npos and ends the loop.
    for (std::size_t at = log.find(opening); at != std::string::npos;) {
        const std::size_t next = log.find(opening, at + 1);
        const std::string record = withoutClockTags(log.substr(at, next - at));
        const std::size_t round = record.find("[Round \"");
        // The searched prefix is 8 characters long, so stoi starts at the number and stops at the
        // closing quote: [Round "6"] gives key 6. A record without the tag goes under -1. Two
        // records with the same round share one entry, so the size checks in the tests also catch
        // a repeated round.
        records[round == std::string::npos ? -1 : std::stoi(record.substr(round + 8))] = record;
        at = next;
    }
    return records;
}

TEST_F(ToolRealTest, RealSelfplayAndMatchPlayTheSameGamesOnMpiAsLocally) {
#ifndef TARN_MPIEXEC
    GTEST_SKIP() << "tarn-tool was built without MPI";
#else
    const std::vector<std::string> selfplay = {"selfplay", "6", "--depth", "2",
                                               "--seed",   "5", "--out",   "games.pgn"};
    const auto local = runTool("selfplay-local", toolCommand(with(selfplay, {"--jobs", "2"})));
    // Four ranks are three workers against two in the local run, so the number of workers differs
    // as well as the transport.
    const auto ranks = runTool("selfplay-mpi", onMpi(4, selfplay));
    const std::string games = readIn(local, "games.pgn");
    EXPECT_EQ(recordsByRound(games).size(), 6u);
    // Selfplay files are compared whole, so the order of the games counts as well. The match below
    // is compared by round, because its file follows the order in which games ended.
    EXPECT_EQ(withoutClockTags(readIn(ranks, "games.pgn")), withoutClockTags(games));

    // Classic against modern from the openings: colours and searches both count.
    const std::vector<std::string> match = {
        "match",  "default", "modern:default", "--games",  "6", "--depth", "2",
        "--seed", "5",       "--out",          "match.pgn"};
    const auto matchLocal = runTool("match-local", toolCommand(with(match, {"--jobs", "2"})));
    const auto matchRanks = runTool("match-mpi", onMpi(3, match));
    const auto records = recordsByRound(readIn(matchLocal, "match.pgn"));
    EXPECT_EQ(records.size(), 6u);
    EXPECT_EQ(recordsByRound(readIn(matchRanks, "match.pgn")), records);
    // Three ranks: one schedules, two play.
    EXPECT_NE(readIn(matchRanks, "out.txt").find("; 2 workers; "), std::string::npos);
#endif
}

// The lines of a match's output that give a pairing's result.
std::vector<std::string> resultLines(const std::string& output) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(output)) {
        // The " games, +" part picks out lines such as "default vs tuned: 4 games, +..." and
        // passes over the rest of the console output.
        if (line.find(" games, +") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST_F(ToolRealTest, RealGauntletPlaysTheSameGamesOnOneAndThreeWorkers) {
    // The first player meets each of the others, so two pairings of four games give the 8 records
    // expected below. Their rounds must run on across pairings, or the map would hold fewer.
    const std::vector<std::string> gauntlet = {
        "match",   "default", "modern:default", TARN_SOURCE_DIR "/weights/tuned.txt",
        "--games", "4",       "--nodes",        "1500",
        "--seed",  "3",       "--out",          "match.pgn"};
    const auto one = runTool("gauntlet-one", toolCommand(with(gauntlet, {"--jobs", "1"})));
    const auto three = runTool("gauntlet-three", toolCommand(with(gauntlet, {"--jobs", "3"})));
    const auto records = recordsByRound(readIn(one, "match.pgn"));
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(recordsByRound(readIn(three, "match.pgn")), records);
    const std::vector<std::string> results = resultLines(readIn(one, "out.txt"));
    ASSERT_EQ(results.size(), 2u);
    // Results come in the order of the command line, so the weights file is second, named by its
    // file name without directory or extension.
    EXPECT_TRUE(results[1].starts_with("default vs tuned: 4 games, ")) << results[1];
    EXPECT_EQ(resultLines(readIn(three, "out.txt")), results);
}

// Three scripts misbehave in different ways: one exits, one answers with an illegal move, one
// sends no move. Each fault must end both games of its pairing with its own Termination tag and
// count as a win for the first player, and the tool must still exit with 0.
TEST_F(ToolRealTest, RealMatchRecordsEveryFaultOfAnOutsideEngineAndEnds) {
    const std::string uci = "uci:";
    const std::vector<std::string> gauntlet = {
        "match",
        "modern:default",
        uci + writeScriptEngine(directory, "crasher", "exit 3"),
        uci + writeScriptEngine(directory, "cheater", "echo 'bestmove e1e8'"),
        uci + writeScriptEngine(directory, "staller", "true"),
        "--games",
        "2",
        "--tc",
        "1+0",
        "--jobs",
        "3",
        "--out",
        "match.pgn"};
    const auto place = runTool("faults", toolCommand(gauntlet));
    const std::string games = readIn(place, "match.pgn");
    EXPECT_EQ(occurrences(games, "[Termination \"abandoned\"]"), 2u) << games;
    EXPECT_EQ(occurrences(games, "[Termination \"rules infraction\"]"), 2u) << games;
    EXPECT_EQ(occurrences(games, "[Termination \"time forfeit\"]"), 2u) << games;
    const std::vector<std::string> results = resultLines(readIn(place, "out.txt"));
    ASSERT_EQ(results.size(), 3u);
    for (const std::string& line : results)
        EXPECT_NE(line.find(": 2 games, +2 =0 -0, "), std::string::npos) << line;
#ifdef TARN_MPIEXEC
    // The ranks start their engines themselves and referee them the same way.
    std::vector<std::string> onRanks = gauntlet;
    // The ranks are the workers: no --jobs.
    onRanks.erase(std::find(onRanks.begin(), onRanks.end(), "--jobs"), onRanks.end() - 2);
    // The erase above stops two words before the end, so it removes "--jobs" and "3" but keeps
    // "--out match.pgn". Four ranks then give the same three workers.
    const auto ranks = runTool("faults-mpi", onMpi(4, onRanks));
    EXPECT_EQ(resultLines(readIn(ranks, "out.txt")), results);
#endif
}

TEST_F(ToolRealTest, RealGamesAgainstADebianUciEngine) {
    const char* toga = "/usr/games/toga2";
    // The engine is optional on a machine, so its absence skips the test instead of failing it.
    if (::access(toga, X_OK) != 0) GTEST_SKIP() << "toga2 is not installed";
    const auto place = runTool(
        "toga",
        toolCommand({"match", "modern:default", std::string("uci:") + toga + ":OwnBook=false",
                     "--games", "2", "--tc", "3+0.05", "--jobs", "2", "--out", "match.pgn"}));
    const std::string games = readIn(place, "match.pgn");
    EXPECT_EQ(occurrences(games, "[TimeControl \"3+0.05\"]"), 2u) << games;
    // Both games end by the rules or by adjudication, no side at fault.
    EXPECT_EQ(occurrences(games, "[Termination \"normal\"]") +
                  occurrences(games, "[Termination \"adjudication\"]"),
              2u)
        << games;
    EXPECT_NE(games.find("s} {[%clk "), std::string::npos) << games;
}

// The member number of a console line "game N started: Member M vs. ...".
int firstSeatOf(const std::string& console, int game) {
    const std::regex pattern(" game " + std::to_string(game) + " started: Member (\\d+) vs\\. ");
    for (const std::string& line : linesOf(console)) {
        std::smatch found;
        // The number stands between spaces in the pattern, so game 1 does not match game 11.
        // Members count from 1, which leaves -1 free to mean that the game has not started in this
        // output.
        if (std::regex_search(line, found, pattern)) return std::stoi(found[1]);
    }
    return -1;
}

TEST_F(ToolRealTest, RealKilledSchedulerLeavesAWholeCheckpointThatResumes) {
    // The seed is fixed, so the delays repeat from run to run, but where each kill lands still
    // depends on the machine's speed.
    std::mt19937 chance(1234);
    const std::vector<std::string> command =
        toolCommand({"evolution", "1", "--jobs", "4", "--depth", "2", "--seed", "7"});
    // Stays -1 until a checkpoint has been read; 0 means that no match of a generation is pending.
    // Only a value above 0 tells which match a restart must begin with.
    int resumeIndex = -1;
    for (int kill = 0; kill < 6; ++kill) {
        const pid_t pid = startIn(directory, command, path("out.txt"), path("err.txt"));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 900)(chance)));
        ::kill(pid, SIGKILL);
        // Reaps the killed scheduler, so it has certainly ended before its files are read.
        waitpid(pid, nullptr, 0);
        const std::string lines = read("out.txt");
        if (resumeIndex > 0) {
            // The restart began with the match of the checkpoint's index.
            const int first = firstSeatOf(lines, 1);
            if (first != -1) {
                // The index counts from 0 and members from 1: a checkpoint at index 9 must resume
                // with Member 10 in the first seat. The -1 case is a kill that came before the
                // first game was reported.
                EXPECT_EQ(first, resumeIndex + 1) << lines;
            }
        }
        // A kill before the first checkpoint leaves no file, which is allowed; the next pass
        // simply starts from the beginning.
        if (!exists(MEMBERS_FILE)) continue;
        const std::string members = read(MEMBERS_FILE);
        // A checkpoint cut off in the middle of a write would have fewer lines than a whole one.
        EXPECT_EQ(linesOf(members).size(), 1802u) << kill;
        Population population;
        resumeIndex = readMembers(path(MEMBERS_FILE), population);
        EXPECT_GE(resumeIndex, 0) << kill;
        // The 49 matches have indexes 0 to 48; after the last one the index returns to 0, as the
        // final run checks.
        EXPECT_LE(resumeIndex, 48) << kill;
    }
    // The console's evolution takes up the tool's checkpoint.
    if (resumeIndex > 0) {
        EvolutionProcess program = EvolutionProcess::program(directory, path("console.txt"));
        ASSERT_TRUE(program.waitFor(
            [](const std::string& text) { return text.find(" started: ") != std::string::npos; }));
        program.kill();
        EXPECT_EQ(firstSeatOf(program.consoleText(), 1), resumeIndex + 1);
    }
    // A last run goes through to the generation's end.
    const pid_t pid = startIn(directory, command, path("out.txt"), path("err.txt"));
    EXPECT_EQ(waitExit(pid), 0);
    Population population;
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
}

TEST_F(ToolRealTest, RealConsoleCheckpointResumesInTheTool) {
    // The console's own evolution, at depth 1, stopped inside its fourth match.
    const pid_t own = fork();
    if (own == 0) {
        std::ofstream out(path("console.txt"));
        ToolOptions settings = options();
        settings.out = &out;
        EnginePair(settings).evolve(1);
        // The child is a copy of the test program, so it must not return into the test framework
        // and run the remaining tests a second time.
        _exit(0);
    }
    for (int poll = 0; poll < 20000; ++poll) {
        // Games 7 and 8 make up the fourth match, so once game 8 has started three matches are
        // complete. The polling is bounded, and if the line never comes the checks below decide.
        if (read("console.txt").find(" game 8 started: ") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(own, SIGKILL);
    waitpid(own, nullptr, 0);
    Population population;
    const int resumeIndex = readMembers(path(MEMBERS_FILE), population);
    // At least 3, not exactly 3, because the console may finish more games between the last poll
    // and the kill.
    ASSERT_GE(resumeIndex, 3);

    const pid_t tool =
        startIn(directory, toolCommand({"evolution", "1", "--jobs", "3", "--depth", "1"}),
                path("out.txt"), path("err.txt"));
    EXPECT_EQ(waitExit(tool), 0) << read("err.txt");
    EXPECT_EQ(firstSeatOf(read("out.txt"), 1), resumeIndex + 1);
    // Just the remaining matches may be played. From index 3 these are 46 matches or 92 games, so
    // a game 93 must not appear.
    EXPECT_EQ(firstSeatOf(read("out.txt"), 2 * (49 - resumeIndex) + 1), -1);
    EXPECT_EQ(readMembers(path(MEMBERS_FILE), population), 0);
}

// The worker processes of a process, from the kernel's list of its children.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                       "/children");
    std::vector<pid_t> children;
    // Reading stops at the end of the list or at once if the file cannot be opened, which gives an
    // empty result. The kernel lists children per thread; the thread asked here is the main one,
    // whose id equals the process id.
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

TEST_F(ToolRealTest, RealKilledWorkersGameIsPlayedAgain) {
    const pid_t pid =
        startIn(directory, toolCommand({"test", "4", "--jobs", "2", "--move-time", "20"}),
                path("out.txt"), path("err.txt"));
    // Once the games are under way, one worker is killed.
    for (int poll = 0; poll < 10000 && read("out.txt").find("game 2 started") == std::string::npos;
         ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The pause lets both workers get into their games, so the kill is meant to interrupt play
    // rather than catch a worker that is just starting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<pid_t> workers = childrenOf(pid);
    // Must hold before workers[0] is used; an empty list would otherwise be indexed.
    ASSERT_EQ(workers.size(), 2u);
    ::kill(workers[0], SIGKILL);
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_NE(read("err.txt").find("died and was replaced; its games are played again"),
              std::string::npos)
        << read("err.txt");
    const std::string games = read(TESTING_FILE);
    // The interrupted game must keep its round when it is played again: rounds 1 to 4 are all
    // present, and the check after the loop rules out a fifth.
    for (int round = 1; round <= 4; ++round) {
        EXPECT_NE(games.find("[Round \"" + std::to_string(round) + "\"]"), std::string::npos);
    }
    EXPECT_EQ(games.find("[Round \"5\"]"), std::string::npos);
    EXPECT_NE(games.find("\nDraws: "), std::string::npos);
}

// A small data run: its file is the same however many workers play it.
const std::vector<std::string> DATAGEN = {"datagen", "--games", "8",     "--nodes", "300",
                                          "--seed",  "5",       "--out", "data.bin"};

TEST_F(ToolRealTest, RealDatagenWritesTheSameFileOnOneThreeAndMpiWorkers) {
    const auto one = runTool("one", toolCommand(with(DATAGEN, {"--jobs", "1"})));
    const auto three = runTool("three", toolCommand(with(DATAGEN, {"--jobs", "3"})));
    const std::string data = readIn(one, "data.bin");
    // Records are 32 bytes, so eight games must leave more than 256 bytes: more than one record
    // per game on average.
    ASSERT_GT(data.size(), 8u * 32);
    EXPECT_EQ(data.size() % 32, 0u);
    EXPECT_EQ(readIn(three, "data.bin"), data);
#ifdef TARN_MPIEXEC
    EXPECT_EQ(readIn(runTool("mpi", onMpi(3, DATAGEN)), "data.bin"), data);
#endif
    // To text and back gives the same bytes.
    runTool("one", toolCommand({"datagen-text", "data.bin", "data.txt"}));
    // Both conversions run again in the directory "one", which is how they find data.bin and
    // data.txt by their bare names.
    runTool("one", toolCommand({"datagen-bin", "data.txt", "again.bin"}));
    EXPECT_EQ(readIn(one, "again.bin"), data);
    const std::vector<std::string> lines = linesOf(readIn(one, "data.txt"));
    EXPECT_EQ(lines.size(), data.size() / 32);
    // Two separators, so three fields on a line.
    EXPECT_EQ(occurrences(lines.front(), " | "), 2u) << lines.front();
}

TEST_F(ToolRealTest, RealKilledDatagenResumesToTheSameFile) {
    const std::vector<std::string> run = with(DATAGEN, {"--games", "24", "--jobs", "2"});
    const std::string unbroken = readIn(runTool("unbroken", toolCommand(run)), "data.bin");
    const pid_t pid = startIn(directory, toolCommand(run), path("out.txt"), path("err.txt"));
    // Waits until the progress file reports finished games, so that the resumed run has something
    // to continue from and still has games left to play.
    for (int poll = 0;
         poll < 20000 && read("data.bin.progress").find("games 3\n") == std::string::npos; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Bytes past the progress file's count, as a kill in the middle of a write leaves them.
    std::ofstream(path("data.bin"), std::ios::binary | std::ios::app) << std::string(45, 'x');
    // The 45 extra bytes are one full record of 32 and 13 bytes more. Cutting the file to a
    // multiple of 32 would leave a false record, so the resumed run matches the unbroken one only
    // if it cuts back to the count in the progress file.
    const pid_t resumed =
        startIn(directory, toolCommand(with(run, {"--resume"})), path("out.txt"), path("err.txt"));
    EXPECT_EQ(waitExit(resumed), 0) << read("err.txt");
    EXPECT_NE(read("out.txt").find(" (resumed after "), std::string::npos) << read("out.txt");
    EXPECT_EQ(read("data.bin"), unbroken);
    // Other settings do not resume this file.
    const pid_t other = startIn(directory, toolCommand(with(run, {"--resume", "--seed", "6"})),
                                path("out.txt"), path("err.txt"));
    // Status 2 is a refusal before any game is played; the full disk in the next test, met during
    // the run, gives 1.
    EXPECT_EQ(waitExit(other), 2);
    EXPECT_NE(read("err.txt").find("it was made with other settings"), std::string::npos);
}

TEST_F(ToolRealTest, RealDatagenRefusesABadPathAndStopsOnAFullDisk) {
    const pid_t bad = startIn(directory, toolCommand(with(DATAGEN, {"--out", "no/such/data.bin"})),
                              path("out.txt"), path("err.txt"));
    EXPECT_EQ(waitExit(bad), 2);
    EXPECT_EQ(read("err.txt"), "error: cannot write no/such/data.bin: No such file or directory\n");
    // /dev/full is a Linux device, so the second half is left out where it does not exist.
    if (!std::filesystem::exists("/dev/full")) return;
    // Opening the link succeeds, but each write to the device fails with "No space left on
    // device", which tests a full disk without filling one.
    std::filesystem::create_symlink("/dev/full", path("full.bin"));
    const pid_t full = startIn(directory, toolCommand(with(DATAGEN, {"--out", "full.bin"})),
                               path("out.txt"), path("err.txt"));
    EXPECT_EQ(waitExit(full), 1);
    EXPECT_NE(read("err.txt").find("error: cannot write full.bin: No space left on device\n"),
              std::string::npos)
        << read("err.txt");
}

}  // namespace
}  // namespace tarn::test
