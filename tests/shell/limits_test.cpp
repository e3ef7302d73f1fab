#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "board/fen.h"
#include "search/search.h"
#include "shell/console.h"
#include "shell/current_engine.h"
#include "shell/shell_support.h"
#include "shell/xboard.h"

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

// A protocol session whose search clock jumps 2^31 ms at every reading, so
// that any time or depth limit ends a think after its first iteration.
Session xboard(const std::string& input) {
    std::unique_ptr<Engine> engine = createEngine();
    auto now = std::make_shared<std::int64_t>(0);
    engine->search->clock = [now] { return *now += std::int64_t{1} << 31; };
    installCurrentEngine(std::move(engine));
    // One log per test: ctest runs the tests of this file side by side.
    const std::string logPath = ::testing::TempDir() + "tarn-limits-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".txt";
    std::istringstream in(input);
    std::ostringstream out;
    runXBoard(in, out, logPath);
    return {out.str(), test::fileLines(logPath)};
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

}  // namespace
}  // namespace tarn
