#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "board/fen.h"
#include "shell/console.h"
#include "shell/current_engine.h"
#include "shell/limits.h"
#include "shell/shell_support.h"
#include "shell/xboard.h"
#include "uci/time_plan.h"
#include "workers/work_unit.h"

namespace tarn {
namespace {

constexpr std::string_view AFTER_E2E4 =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const std::string ONE_MEGABYTE(1 << 20, 'x');

std::string console(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    runConsole(in, out);
    return out.str();
}

struct Session {
    std::string output;
    std::vector<std::string> log;
};

// A protocol session whose search clock jumps `step` ms at every reading; by
// default 2^31, so that any time or depth limit ends a think after its first
// iteration.
Session xboard(const std::string& input, std::int64_t step = std::int64_t{1} << 31) {
    std::unique_ptr<Engine> engine = createEngine();
    auto now = std::make_shared<std::int64_t>(0);
    engine->setClock([now, step] { return *now += step; });
    installCurrentEngine(std::move(engine));
    // One log per test and process: ctest runs the tests of this file side by
    // side, and builds of other checkouts run the same tests.
    const std::string logPath = ::testing::TempDir() + "tarn-limits-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                "-" + std::to_string(getpid()) + ".txt";
    std::istringstream in(input);
    std::ostringstream out;
    runXBoard(in, out, logPath);
    Session result{out.str(), test::fileLines(logPath)};
    std::remove(logPath.c_str());
    return result;
}

// The moves announced with "move".
std::vector<std::string> engineMoves(const std::string& output) {
    return test::textsAfter(output, "move ");
}

// Both sides typed for over a thousand plies (a knight dance between two
// pawn moves each), then the computer thinks on that long history.
TEST(ShellLimitsTest, ConsoleGameOfMoreThanAThousandPliesThenGo) {
    std::string input = "e2e4 e7e5\n";
    for (int i = 0; i < 250; ++i) input += "g1f3 b8c6 f3g1 c6b8\n";
    input += "d2d4 d7d5 sd 2 go\n";
    for (int i = 0; i < 1010; ++i) input += "undo ";
    input += "e2e4\n";
    const std::string output = console(input);
    EXPECT_EQ(test::occurrences(output, "Illegal move."), 0);
    const std::vector<std::string> reports = test::textsAfter(output, "Computer's move: ");
    ASSERT_EQ(reports.size(), 1u);
    const std::string move = test::wordsOf(reports[0]).at(0);
    EXPECT_TRUE(
        test::isLegalIn("rnbqkbnr/ppp2ppp/8/3pp3/3PP3/8/PPP2PPP/RNBQKBNR w KQkq - 0 3", move))
        << move;
    EXPECT_EQ(test::occurrences(output, "1/2-1/2"), 0);
}

// "st", "sd" and "time" with the extreme integers (and one beyond them) all
// leave a limit that plays a legal move at once.
TEST(ShellLimitsTest, XBoardLimitsAtTheIntegerEdges) {
    const struct {
        std::string command;
        std::string logged;
    } cases[] = {
        {"st 2147483647", "st 2147483647"},
        {"st -2147483648", "st 0"},
        {"st 99999999999999999999", "st 2147483647"},
        {"sd 2147483647", "sd 2147483647"},
        {"time 2147483647", "time 884257972"},
        {"time -2147483648", "time 0"},
        {"time 0", "time 0"},
    };
    for (const auto& c : cases) {
        const Session s = xboard(c.command + "\nnew\ne2e4\nping 1\n");
        const std::vector<std::string> moves = engineMoves(s.output);
        ASSERT_EQ(moves.size(), 1u) << c.command << s.output;
        EXPECT_TRUE(test::isLegalIn(AFTER_E2E4, moves[0])) << c.command;
        EXPECT_EQ(s.output.substr(s.output.size() - 7), "pong 1\n") << c.command;
        ASSERT_FALSE(s.log.empty());
        EXPECT_EQ(s.log[0], c.logged);
    }
}

// The think time on a GUI's clock: the clock's share, less when the clock is
// short, so that the GUI's lag of the moves ahead stays on it; the increment
// beyond one move's lag is added, and no think takes half the clock.
TEST(ShellLimitsTest, ClockPlanningKeepsTheGuisLagInReserve) {
    const struct {
        int centiseconds;
        int increment;
        int planned;
    } cases[] = {
        {30000, 0, 12352},  // five minutes: the share
        {60000, 0, 24705},  // ten minutes: the share
        {6000, 0, 2375},    // a minute: a 24th of what lies beyond the reserve
        {500, 0, 83},       // five seconds
        {300, 0, 0},        // the reserve alone is left
        {1, 0, 0},
        {0, 0, 0},
        {-20, 0, 0},
        {30000, 2000, 14252},  // the increment less one move's lag
        {1000, 100, 291},      // an increment the lag eats
        {100, 5000, 450},      // half of what lies beyond one move's lag
        {2147483647, 0, 884257972},
        {2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        const SearchLimits planned = plannedForClock(c.centiseconds, c.increment);
        EXPECT_EQ(planned.timeLimit, c.planned) << c.centiseconds << " " << c.increment;
        EXPECT_EQ(planned.depthLimit, FIXED_TIME_DEPTH);
        EXPECT_LE(planned.timeLimit, std::int64_t{limitsForClock(c.centiseconds).timeLimit} +
                                         std::max(0, c.increment));
    }
}

TEST(ShellLimitsTest, LevelGivesTheIncrementInMilliseconds) {
    const struct {
        std::string_view line;
        std::optional<int> increment;
    } cases[] = {
        {"level 40 5 0", 0},
        {"level 0 0:05 0.1", 100},
        {"level 0 2 12", 12000},
        {"level 0 1 .5", 500},
        {"level 0 1 1.2345", 1234},
        {"level 0 1 3.", 3000},
        {"level 40 5", std::nullopt},
        {"level 0 1 x", std::nullopt},
        {"level 0 1 -1", std::nullopt},
        {"level 0 1 1e3", std::nullopt},
        {"level 0 1 .", std::nullopt},
        {"level 0 1 2 3", std::nullopt},
        {"level 0 1 99999999999999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(levelIncrement(c.line), c.increment) << c.line;
}

// The mode thinks for the planned time: with three seconds left nothing lies
// beyond the reserve and the think ends in its second iteration (the share
// alone would be 123 ms, a dozen readings of this clock); a minute lets it
// go deeper. The log shows the share.
TEST(ShellLimitsTest, XBoardThinksForThePlannedTime) {
    const auto lastDepth = [](const std::string& output) {
        int depth = 0;
        for (const std::string& line : test::linesOf(output)) {
            const std::vector<std::string> words = test::wordsOf(line);
            if (words.size() >= 4 && words[0] != "move") depth = std::stoi(words[0]);
        }
        return depth;
    };
    const std::string game = "new\npost\ne2e4\n";
    const Session threeSeconds = xboard("level 0 0:05 0\ntime 300\n" + game, 10);
    EXPECT_LE(lastDepth(threeSeconds.output), 2) << threeSeconds.output;
    EXPECT_EQ(threeSeconds.log.front(), "time 123");
    const Session aMinute = xboard("level 0 1 0\ntime 6000\n" + game, 100);
    EXPECT_GE(lastDepth(aMinute.output), 3) << aMinute.output;
    EXPECT_EQ(aMinute.log.front(), "time 2470");
}

// A line of a megabyte is one command, answered once, and the next line is read.
TEST(ShellLimitsTest, OneMegabyteLines) {
    Session s = xboard(ONE_MEGABYTE + "\nping 5\n");
    EXPECT_EQ(test::occurrences(s.output, "Error (unknown command): "), 1);
    EXPECT_EQ(s.output.substr(s.output.size() - 7), "pong 5\n");

    s = xboard("ping 6" + std::string(1 << 20, ' ') + "\nping 7\n");
    EXPECT_EQ(s.output, "\npong 6\npong 7\n");

    // Only the first four characters of a move are read.
    s = xboard("new\ne2e4" + ONE_MEGABYTE + "\n");
    const std::vector<std::string> moves = engineMoves(s.output);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(test::isLegalIn(AFTER_E2E4, moves[0]));

    const std::string output = console(ONE_MEGABYTE + " help");
    EXPECT_EQ(test::occurrences(output, "Illegal move."), 1);
    EXPECT_EQ(test::occurrences(output, "go - computer plays"), 1);
}

// The UCI mode's plans and the tools' units, which the shell sees together, share
// one unlimited time: the one no think runs out of.
TEST(Limits, OneUnlimitedTimeForPlansAndUnits) {
    EXPECT_EQ(SearchPlan{}.hardLimit, NO_TIME_LIMIT);
    EXPECT_EQ(WorkUnit{}.timePerMove, NO_TIME_LIMIT);
    EXPECT_EQ(NO_TIME_LIMIT, INT32_MAX);
}

}  // namespace
}  // namespace tarn
