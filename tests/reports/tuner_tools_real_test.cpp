#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <regex>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tuning_fixture.h"
#include "weights/weights_file.h"

namespace tarn::test {
namespace {

const std::string TOOL = std::string(TARN_BINARY_DIR) + "/tarn-tool";

// Standard output and standard error together.
CommandRun run(const std::string& command) {
    return runCommand(command + " 2>&1");
}

// A few short self-play games, made once for all the tests of this file.
class TunerToolsReal : public TuningTest {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/tarn-games-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        gamesDirectory = pattern;
        const CommandRun selfplay = run(TOOL + " selfplay 6 --depth 2 --jobs 2 --out " +
                                        (gamesDirectory / "games.pgn").string());
        ASSERT_EQ(selfplay.status, 0) << selfplay.output;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(gamesDirectory); }

    static std::string games() { return (gamesDirectory / "games.pgn").string(); }
    std::string at(const char* name) const { return path(name).string(); }
    // The errors file without its seconds, which differ from run to run.
    std::string errorsWithoutTimes(const char* name) const {
        std::string text;
        for (const std::string& line : linesOf(read(name))) {
            text += line.substr(0, line.rfind(' ')) + '\n';
        }
        return text;
    }

    static inline std::filesystem::path gamesDirectory;
};

// The walk-through, small: games, a fit, a match, the picture and the page.
TEST_F(TunerToolsReal, SelfPlayTuneMatchPlotAndReport) {
    // A PGN reader reads every game, results included, without a complaint.
    const CommandRun check = run("/usr/games/pgn-extract -s " + games() + " -o /dev/null");
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "");

    const CommandRun tune = run(TOOL + " tune " + games() + " --out " + at("fit") +
                                " --passes 3 --patience 10 --held-out 30 --seed 3 --threads 2");
    ASSERT_EQ(tune.status, 0) << tune.output;
    for (const char* line : {"6 games, ", " held out\n", "pass 0: training error ",
                             ", held-out error ", "pass 3: ", "best pass ", "written "}) {
        EXPECT_NE(tune.output.find(line), std::string::npos) << line << '\n' << tune.output;
    }
    EvaluationParameters tuned;
    EXPECT_EQ(readWeightsFile(path("fit/weights.txt"), tuned), std::nullopt);
    EvaluationParameters average;
    EXPECT_EQ(loadWeights(at("fit/members.txt"), average), std::nullopt);
    EXPECT_EQ(average, tuned);
    EXPECT_EQ(linesOf(read("fit/errors.txt")).size(), 5u);  // the header and passes 0 to 3
    EXPECT_EQ(linesOf(read("fit/weight-paths.txt")).size(), 5u);

    const CommandRun match =
        run(TOOL + " match " + at("fit/weights.txt") +
            " default --games 4 --depth 1 --jobs 2 --sprt 0 10 --out " + at("match.pgn"));
    ASSERT_EQ(match.status, 0) << match.output;
    EXPECT_NE(match.output.find("weights vs default: 4 games, "), std::string::npos)
        << match.output;
    EXPECT_EQ(run("/usr/games/pgn-extract -s " + at("match.pgn") + " -o /dev/null").output, "");

    const CommandRun plot = run(TOOL + " plot --fit " + at("fit") + " --out " + at("p.svg"));
    ASSERT_EQ(plot.status, 0) << plot.output;
    EXPECT_TRUE(read("p.svg").starts_with("<?xml"));
    EXPECT_NE(read("p.svg").find(">held-out positions<"), std::string::npos);

    write(STATISTICS_FILE, statisticsText(Population{}) + statisticsText(spreadPopulation()));
    const CommandRun report =
        run(TOOL + " report --fit " + at("fit") + " --match " + at("match.pgn") + " --evolution " +
            at(STATISTICS_FILE) + " --out " + at("report.html"));
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_NE(report.output.find(": 4 passes of the fit, 4 match games, 2 statistics reports"),
              std::string::npos)
        << report.output;
    EXPECT_NE(read("report.html").find("weights against default: 4 games"), std::string::npos);
}

// Two passes, a stop, and a resume to four: the same fit as four passes straight.
TEST_F(TunerToolsReal, AResumedTuneEndsAsTheRunThatNeverStopped) {
    const std::string fit = " tune " + games() + " --patience 100 --out ";
    ASSERT_EQ(run(TOOL + fit + at("straight") + " --passes 4").status, 0);
    ASSERT_EQ(run(TOOL + fit + at("resumed") + " --passes 2").status, 0);
    const CommandRun resumed =
        run(TOOL + " tune " + games() + " --out " + at("resumed") + " --resume --passes 4");
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_NE(resumed.output.find("resumed after pass 2\n"), std::string::npos) << resumed.output;
    EXPECT_EQ(read("resumed/weights.txt"), read("straight/weights.txt"));
    EXPECT_EQ(read("resumed/weight-paths.txt"), read("straight/weight-paths.txt"));
    EXPECT_EQ(errorsWithoutTimes("resumed/errors.txt"), errorsWithoutTimes("straight/errors.txt"));

    // What would change the fit is refused, and so are other positions.
    const struct {
        std::string arguments;
        std::string error;
    } refusals[] = {
        {" --penalty 0.1", "error: --penalty does not go with --resume"},
        {" --held-out 20", "error: --held-out does not go with --resume"},
    };
    for (const auto& refusal : refusals) {
        const CommandRun refused = run(TOOL + " tune " + games() + " --out " + at("resumed") +
                                       " --resume" + refusal.arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.output.starts_with(refusal.error)) << refused.output;
    }
    std::ifstream in(games());
    std::ostringstream all;
    all << in.rdbuf();
    write("other.pgn", all.str().substr(0, all.str().find("[Event ", 1)));  // the first game
    const CommandRun other =
        run(TOOL + " tune " + at("other.pgn") + " --out " + at("resumed") + " --resume");
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.output.find("error: cannot resume: these files give other positions"),
              std::string::npos)
        << other.output;
    const CommandRun none =
        run(TOOL + " tune " + games() + " --out " + at("straight/none") + " --resume");
    EXPECT_NE(none.output.find("error: cannot resume: cannot read "), std::string::npos);
}

// An output directory whose parent is missing is refused, as selfplay, match and plot
// refuse theirs, and nothing is made; an input that is no regular file is refused at once.
TEST_F(TunerToolsReal, TuneRefusesAMissingParentAndInputsThatAreNoFiles) {
    const CommandRun missing =
        run(TOOL + " tune " + games() + " --out " + at("absent/fit") + " --passes 1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.output,
              "error: cannot write " + at("absent/fit") + ": no directory " + at("absent") + "\n");
    EXPECT_FALSE(exists("absent"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    for (const std::string& input : {std::string("/dev/zero"), at("fifo")}) {
        const CommandRun refused = run(TOOL + " tune " + input + " --out " + at("fit"));
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output, "error: cannot read " + input + ": not a regular file\n");
        // Refused before anything was written: no empty folder is left.
        EXPECT_FALSE(exists("fit")) << input;
    }
    const CommandRun outOfRange =
        run(TOOL + " tune " + games() + " --out " + at("fit") + " --held-out 60");
    EXPECT_EQ(outOfRange.output, "error: bad value '60' for --held-out (0 to 50)\n");
}

// The README's commands that follow `marker`: the indented "tarn-tool" lines of the
// block after it, as written.
std::vector<std::string> readmeCommands(const std::string& marker, std::size_t count) {
    std::ifstream in(std::string(TARN_SOURCE_DIR) + "/README.md");
    std::vector<std::string> commands;
    bool after = false;
    for (std::string line; std::getline(in, line) && commands.size() < count;) {
        after = after || line.find(marker) != std::string::npos;
        if (after && line.starts_with("    tarn-tool ")) commands.push_back(line.substr(4));
    }
    return commands;
}

// The README's tuning recipe from the UCI mode's default, run as written but for a
// small budget given after its own options (the later value of an option holds).
TEST_F(TunerToolsReal, ReadmeTuningRecipeRunsAsWrittenAtASmallBudget) {
    const std::vector<std::string> recipe = readmeCommands("Start from what the UCI mode plays", 3);
    ASSERT_EQ(recipe.size(), 3u);
    ASSERT_TRUE(recipe[0].starts_with("tarn-tool selfplay ")) << recipe[0];
    ASSERT_TRUE(recipe[1].starts_with("tarn-tool tune ")) << recipe[1];
    ASSERT_TRUE(recipe[2].starts_with("tarn-tool match ")) << recipe[2];
    const std::vector<std::string> pictures = readmeCommands("(no evolution run):", 2);
    ASSERT_EQ(pictures.size(), 2u);
    std::filesystem::create_directory_symlink(std::string(TARN_SOURCE_DIR) + "/weights",
                                              path("weights"));
    const std::string small[] = {" --nodes 300 --jobs 2", " --passes 1 --threads 2",
                                 " --games 2 --nodes 300 --jobs 2"};
    for (std::size_t i = 0; i < recipe.size() + pictures.size(); ++i) {
        std::string command = i < recipe.size() ? recipe[i] : pictures[i - recipe.size()];
        command.replace(0, std::string("tarn-tool").size(), TOOL);
        // Four games instead of thousands.
        if (i == 0)
            command = std::regex_replace(command, std::regex("selfplay [0-9]+"), "selfplay 4");
        if (i < recipe.size()) command += small[i];
        const CommandRun step = run("cd " + directory.string() + " && " + command);
        ASSERT_EQ(step.status, 0) << command << "\n" << step.output;
        if (i == 2) {
            // The check of the recipe: the fit against the UCI mode's default.
            EXPECT_NE(step.output.find("modern weights vs modern tuned: 2 games, "),
                      std::string::npos)
                << step.output;
        }
    }
    for (const char* made :
         {"games.pgn", "fit/weights.txt", "match.pgn", "learning.svg", "learning.html"})
        EXPECT_TRUE(exists(made)) << made;
}

// The labelled quiet positions exported as EPD read back as the same positions, and
// frozen or bounded weights are named as the fit knows them.
TEST_F(TunerToolsReal, ExportedPositionsReadBackAndFreezeAndBoundsNameRealWeights) {
    const CommandRun exported = run(TOOL + " tune " + games() + " --out " + at("fit") +
                                    " --passes 1 --freeze doubledPawn --bounds passedPawnRank=0:5" +
                                    " --export-epd " + at("quiet.epd"));
    ASSERT_EQ(exported.status, 0) << exported.output;
    const std::size_t count = linesOf(read("quiet.epd")).size();
    EXPECT_NE(
        exported.output.find("written " + std::to_string(count) + " labelled quiet positions to "),
        std::string::npos)
        << exported.output;
    const CommandRun again =
        run(TOOL + " tune " + at("quiet.epd") + " --out " + at("again") + " --passes 0");
    EXPECT_NE(again.output.find(std::to_string(count) + " EPD positions, " + std::to_string(count) +
                                " quiet positions"),
              std::string::npos)
        << again.output;
    for (const auto& [option, error] : std::vector<std::pair<std::string, std::string>>{
             {"--freeze doubledPawn,nonsense", "error: --freeze: unknown weight 'nonsense'\n"},
             {"--bounds passedPawnRank=5:0",
              "error: --bounds: bad range in 'passedPawnRank=5:0' (LO <= HI, within 0 to 200)\n"},
             {"--bounds passedPawnRank",
              "error: --bounds: 'passedPawnRank' is not NAME=LO:HI\n"}}) {
        EXPECT_EQ(run(TOOL + " tune " + games() + " --out " + at("refused") + " " + option).output,
                  error);
    }
}

// A write that fails stops the run with the reason; the weights file that was there stays
// whole, and nothing half written or temporary is left.
TEST_F(TunerToolsReal, AFailedWriteIsAnErrorAndLeavesTheOldWeights) {
    std::filesystem::create_directories(path("blocked/weights.txt"));
    const CommandRun blocked =
        run(TOOL + " tune " + games() + " --out " + at("blocked") + " --passes 1");
    EXPECT_EQ(blocked.status, 2);
    EXPECT_NE(blocked.output.find("error: cannot write " + at("blocked/weights.txt") + ": "),
              std::string::npos)
        << blocked.output;

    std::filesystem::create_directory(path("full"));
    if (::mount("tmpfs", path("full").c_str(), "tmpfs", 0, "size=128k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno)
                     << "): the full-disk case is left out";
    }
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{at("full")};
    std::filesystem::create_directory(path("full/fit"));
    write("full/fit/weights.txt", weightsText(EvaluationParameters{}));
    std::ofstream fill(path("full/fill"), std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) {
    }
    fill.close();
    const CommandRun full =
        run(TOOL + " tune " + games() + " --out " + at("full/fit") + " --passes 1");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.output.find("No space left on device"), std::string::npos) << full.output;
    EXPECT_EQ(read("full/fit/weights.txt"), weightsText(EvaluationParameters{}));
    for (const auto& entry : std::filesystem::directory_iterator(path("full/fit"))) {
        EXPECT_EQ(entry.path().filename(), "weights.txt");
    }
}

// The readers of plot and report take regular files only, and numbers only if finite.
TEST_F(TunerToolsReal, PlotAndReportRefuseDevicesFifosAndNumbersThatAreNotFinite) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    write("nan.txt", "1: default=-10, av=nan, sd=0\n");
    write("errors.txt", "# pass training held-out K seconds\n0 0.13 inf 1 0\n");
    const struct {
        std::string arguments;
        std::string error;
    } cases[] = {
        {"plot --evolution /dev/zero", "error: cannot read /dev/zero: not a regular file\n"},
        {"plot --evolution " + at("fifo"),
         "error: cannot read " + at("fifo") + ": not a regular file\n"},
        {"plot --errors " + at("fifo"),
         "error: cannot read " + at("fifo") + ": not a regular file\n"},
        {"report --match /dev/zero", "error: cannot read /dev/zero: not a regular file\n"},
        {"plot --evolution " + at("nan.txt"), "error: " + at("nan.txt") +
                                                  ": line 1 holds a number that is not finite: "
                                                  "1: default=-10, av=nan, sd=0\n"},
        {"report --fit " + directory.string(),
         "error: " + at("errors.txt") +
             ": line 2 is not a line of '# pass training held-out K seconds': "
             "0 0.13 inf 1 0\n"},
    };
    for (const auto& c : cases) {
        const CommandRun refused = run(TOOL + " " + c.arguments + " --out " + at("out"));
        EXPECT_EQ(refused.status, 2) << c.arguments;
        EXPECT_EQ(refused.output, c.error);
    }
    EXPECT_FALSE(exists("out"));
}

// Inputs that are no file of their kind are refused at once, within 1 GiB of
// address space: a sparse 4 GiB file, one endless line, random bytes, a mated
// opening, a FIFO to write to, the old positional form of plot.
TEST_F(TunerToolsReal, InputsThatAreNoFileOfTheirKindAreRefusedWithinLittleMemory) {
    { std::ofstream big(path("big")); }
    std::filesystem::resize_file(path("big"), std::uintmax_t{4} << 30);
    write("line.fen", std::string(8 << 20, 'x'));
    std::string noise;
    for (unsigned value = 7; noise.size() < 100000; value = value * 1103515245u + 12345u) {
        noise += static_cast<char>(((value >> 16) % 255) + 1);
    }
    write("noise", noise);
    write("mated.fen",
          "rnbqkbnr/pppp1ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
          "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3\n");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const struct {
        std::string arguments;
        std::string error;
    } cases[] = {
        {"match default default --games 2 --openings " + at("big"),
         "error: cannot read " + at("big") + ": larger than 256 MiB\n"},
        {"selfplay 2 --out " + at("games.pgn") + " --openings " + at("big"),
         "error: cannot read " + at("big") + ": larger than 256 MiB\n"},
        {"tune " + at("big") + " --out " + at("fit"),
         "error: cannot read " + at("big") + ": not a text file\n"},
        {"match default default --games 2 --openings " + at("line.fen"),
         "error: " + at("line.fen") + ":1: longer than 4096 bytes\n"},
        {"match default default --games 2 --openings " + at("mated.fen"),
         "error: " + at("mated.fen") + ":2: no legal move: mate or stalemate\n"},
        {"selfplay 2 --depth 1 --out " + at("fifo"),
         "error: cannot write " + at("fifo") + ": not a regular file\n"},
        {"report --out " + at("page.html") + " --match " + at("noise"),
         "error: " + at("noise") + ": game 1 has no White and Black tags\n"},
        {"plot " + at("noise") + " --out " + at("plot.svg"),
         "error: unexpected argument '" + at("noise") +
             "' (a statistics file goes after --evolution: --evolution " + at("noise") + ")\n"},
    };
    for (const auto& c : cases) {
        const CommandRun refused = run("ulimit -v 1048576 && " + TOOL + " " + c.arguments);
        EXPECT_EQ(refused.status, 2) << c.arguments;
        EXPECT_EQ(refused.output, c.error);
    }
    EXPECT_FALSE(exists("page.html"));
}

// test prints its totals with Engine 1's Elo on standard error; standard output keeps
// the console tool's lines.
TEST_F(TunerToolsReal, TestEndsWithItsTotalsAndElo) {
    const CommandRun test = runCommand("cd " + directory.string() + " && " + TOOL +
                                       " test 2 --depth 1 --jobs 1 --seed 1 2>" + at("err.txt"));
    ASSERT_EQ(test.status, 0);
    EXPECT_TRUE(test.output.starts_with("\ngame 1 started ")) << test.output;
    EXPECT_EQ(test.output.find("Elo"), std::string::npos);
    const std::vector<std::string> errors = linesOf(read("err.txt"));
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(
        errors.back().starts_with("test: Engine 1 (the population's average) against "
                                  "Engine 2 (the defaults): 2 games, +"))
        << errors.back();
    EXPECT_NE(errors.back().find(", Elo "), std::string::npos);
}

TEST_F(TunerToolsReal, WeightsChangeWhatEvalSearchAndBenchSee) {
    EvaluationParameters weights;
    weights.passedPawnRank = 80;
    ASSERT_EQ(writeWeightsFile(path("w.txt"), weights), std::nullopt);
    const std::string pawn = "'4k3/8/8/8/4P3/8/8/4K3 w - - 0 1'";
    const std::string with = " --weights " + at("w.txt");
    // A lone e4 pawn advanced three ranks: 3 x 40 more with the doubled weight.
    const int before = std::stoi(run(TOOL + " eval " + pawn).output);
    EXPECT_EQ(std::stoi(run(TOOL + " eval " + pawn + with).output), before + 120);
    EXPECT_NE(run(TOOL + " search " + pawn + " --depth 3" + with).output,
              run(TOOL + " search " + pawn + " --depth 3").output);
    const CommandRun bad = run(TOOL + " bench --weights " + at("absent.txt"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.output.starts_with("error: cannot read ")) << bad.output;
}

// The text without its Date tags, which say when it ran.
std::string withoutDates(const std::string& text) {
    std::string kept;
    for (const std::string& line : linesOf(text)) {
        if (!line.starts_with("[Date ")) kept += line + '\n';
    }
    return kept;
}

// A PGN file's records, each from its Event tag, in the file's order.
std::vector<std::string> recordsOf(const std::string& text) {
    std::vector<std::string> records;
    for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
        const std::size_t next = text.find("[Event ", at + 1);
        records.push_back(text.substr(at, next - at));
        at = next;
    }
    return records;
}

// The same, sorted.
std::vector<std::string> sortedRecords(const std::string& text) {
    std::vector<std::string> records = recordsOf(text);
    std::sort(records.begin(), records.end());
    return records;
}

// Fixed depth or nodes and a seed: the same games on one worker or several.
TEST_F(TunerToolsReal, RealSeededRunsRepeatOnAnyNumberOfWorkers) {
    const std::string& tool = TOOL;
    const std::string dir = directory.string();
    for (const char* jobs : {"1", "3"}) {
        const CommandRun selfplay = run(tool + " selfplay 4 --depth 3 --seed 9 --jobs " + jobs +
                                        " --out " + dir + "/selfplay" + jobs + ".pgn");
        ASSERT_EQ(selfplay.status, 0) << selfplay.output;
        const CommandRun match = run(tool + " match modern:default classic:default --games 4" +
                                     " --nodes 2000 --seed 9 --jobs " + jobs + " --out " + dir +
                                     "/match" + jobs + ".pgn");
        ASSERT_EQ(match.status, 0) << match.output;
    }
    EXPECT_EQ(withoutDates(read("selfplay1.pgn")), withoutDates(read("selfplay3.pgn")));
    // Match records go to the file as their games end, in any order.
    const std::vector<std::string> games = sortedRecords(withoutDates(read("match1.pgn")));
    EXPECT_EQ(games.size(), 4u);
    EXPECT_EQ(games, sortedRecords(withoutDates(read("match3.pgn"))));
}

// Far more workers than the machine has cores are refused before any starts.
TEST_F(TunerToolsReal, RealWorkerCountsFarBeyondTheMachineAreRefused) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    for (const std::string& command :
         {"selfplay 4 --depth 1 --jobs 1024 --out " + path("x.pgn").string(),
          "match default default --games 2 --depth 1 --jobs 1024 --out " + path("m.pgn").string(),
          std::string("test 2 --depth 1 --jobs 4000")}) {
        const CommandRun refused = run("cd " + directory.string() + " && " + tool + " " + command);
        EXPECT_EQ(refused.status, 2) << command;
        EXPECT_NE(refused.output.find("is far beyond this machine's"), std::string::npos)
            << refused.output;
    }
    EXPECT_FALSE(exists("x.pgn"));
    EXPECT_FALSE(exists("Testing.pgn"));
}

// Openings from a file and random plies exclude each other: asked for both, selfplay
// says so instead of ignoring one.
TEST_F(TunerToolsReal, RealOpeningsAndRandomPliesAreRefusedTogether) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    const CommandRun refused =
        run(tool + " selfplay 2 --depth 1 --random-plies 4 --openings " + TARN_SOURCE_DIR +
            "/data/openings.fen --out " + path("both.pgn").string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("--openings and --random-plies cannot be given together"),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(exists("both.pgn"));
}

// A write that fails ends the run with an error, and the file with its last whole record.
TEST_F(TunerToolsReal, RealFailedWritesEndTheRunAndLeaveWholeRecords) {
    const std::string tool = std::string(TARN_BINARY_DIR) + "/tarn-tool";
    const CommandRun full =
        run(tool + " match default default --games 2 --depth 1 --jobs 2" + " --out /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("error: cannot write /dev/full: No space left on device"),
              std::string::npos)
        << full.output;
    // At most 3 KiB may be written: the file fills after a few records.
    const std::string selfplay = tool + " selfplay 20 --depth 1 --jobs 2 --out ";
    const CommandRun limited =
        run("bash -c \"trap '' XFSZ; ulimit -f 3; " + selfplay + path("games.pgn").string() + "\"");
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.output.find("error: cannot write " + path("games.pgn").string() +
                                  ": File too large"),
              std::string::npos)
        << limited.output;
    const std::string games = read("games.pgn");
    const std::vector<PgnRecord> records = pgnRecords(games);
    ASSERT_FALSE(records.empty());
    EXPECT_LT(records.size(), 20u);
    EXPECT_TRUE(games.ends_with(records.back().marker + "\n\n")) << games;
    // Whichever worker ends first, the file holds every record in game order that fits,
    // as the same games written without a limit show.
    ASSERT_EQ(run(selfplay + path("all.pgn").string()).status, 0);
    std::string fits;
    for (const std::string& record : recordsOf(read("all.pgn"))) {
        if (fits.size() + record.size() > 3 * 1024) break;
        fits += record;
    }
    EXPECT_EQ(withoutDates(games), withoutDates(fits));
}

}  // namespace
}  // namespace tarn::test
