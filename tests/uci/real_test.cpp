#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "board/fen.h"
#include "support/test_support.h"
#include "uci/uci_process.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string TARN = std::string(TARN_BINARY_DIR) + "/tarn";
const std::string TOOL = std::string(TARN_BINARY_DIR) + "/tarn-tool";

// Everything a shell command prints.
std::string outputOf(const std::string& command) {
    return test::runCommand(command).output;
}

using test::linesOf;

// A fresh process searches as tarn-tool does with the shipped weights: same keys, seed
// and empty tables, with either search.
TEST(UciRealProcess, GoDepthMatchesToolSearch) {
    for (const bool classic : {true, false}) {
        for (const int depth : {1, 4, 7}) {
            SCOPED_TRACE(std::to_string(depth) + (classic ? " classic" : " modern"));
            const std::string choice = classic ? "setoption name Classic Search value true\\n" : "";
            const auto lines = test::afterUciOk(
                linesOf(outputOf("printf 'uci\\n" + choice + "position startpos\\ngo depth " +
                                 std::to_string(depth) + "\\n' | " + TARN)));
            const auto infos = test::linesStarting(lines, "info depth");
            ASSERT_FALSE(infos.empty());
            const std::string tool =
                outputOf(TOOL + " search '" + std::string(START_FEN) + "' --depth " +
                         std::to_string(depth) + (classic ? "" : " --search modern") +
                         " --weights " + TARN_SOURCE_DIR + "/weights/tuned.txt");
            const auto result = test::linesStarting(linesOf(tool), "bestmove ");
            ASSERT_EQ(result.size(), 1u);
            EXPECT_EQ(result[0].substr(0, 13), "bestmove " + test::bestMove(lines));
            EXPECT_EQ(test::valueAfter(infos.back(), "nodes"),
                      test::valueAfter(result[0], "nodes"));
            EXPECT_EQ(test::valueAfter(infos.back(), "depth"), depth);
        }
    }
}

// A second search of the same position with the classic search, once the first has
// answered: the hash table answers at once, and no iteration is printed twice or with
// no nodes, yet the GUI gets a line with the score.
TEST(UciRealProcess, ClassicHashAnswersPrintNoEmptyOrRepeatedLines) {
    test::UciProcess tarn;
    ASSERT_TRUE(tarn.readUntil("uciok", 5s));
    tarn.send("setoption name Classic Search value true");
    tarn.send("position startpos");
    tarn.send("go depth 3");
    ASSERT_TRUE(tarn.readUntil("bestmove", 10s));
    tarn.send("go depth 3");
    std::vector<std::string> infos;
    for (std::optional<std::string> line;
         (line = tarn.readLine(10s)) && !line->starts_with("bestmove");)
        if (line->starts_with("info depth")) infos.push_back(*line);
    ASSERT_FALSE(infos.empty());
    std::set<std::string> seen;
    for (const std::string& info : infos) {
        EXPECT_TRUE(seen.insert(info.substr(0, info.find(" nodes"))).second) << info;
        EXPECT_NE(info.find(" score cp "), std::string::npos) << info;
    }
    EXPECT_LE(infos.size(), 1u);
    tarn.send("quit");
}

// "stop" during "go infinite" is answered at once with a legal move.
TEST(UciRealProcess, StopEndsAnInfiniteSearchAtOnce) {
    test::UciProcess tarn;
    ASSERT_TRUE(tarn.readUntil("uciok", 5s));
    tarn.send("position startpos moves e2e4");
    tarn.send("go infinite");
    // Deep enough that each iteration takes a while.
    ASSERT_TRUE(tarn.readUntil("info depth 6 ", 30s));
    const auto stopped = Clock::now();
    tarn.send("stop");
    const auto answer = tarn.readUntil("bestmove ", 5s);
    const auto delay =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    ASSERT_TRUE(answer);
    std::cout << "bestmove " << delay.count() << " ms after stop\n";
    EXPECT_LT(delay, 500ms);
    tarn.send("isready");
    EXPECT_EQ(tarn.readLine(5s), "readyok");
}

// An infinite search that has found its mate still waits for "stop"; "isready" is
// answered meanwhile.
TEST(UciRealProcess, InfiniteSearchAnswersOnlyAfterStop) {
    test::UciProcess tarn;
    ASSERT_TRUE(tarn.readUntil("uciok", 5s));
    tarn.send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    tarn.send("go infinite");
    ASSERT_TRUE(tarn.readUntil("info depth 1 ", 5s));
    tarn.send("isready");
    EXPECT_EQ(tarn.readUntil("readyok", 5s), "readyok");
    EXPECT_FALSE(tarn.readUntil("bestmove", 300ms));
    tarn.send("stop");
    EXPECT_EQ(tarn.readUntil("bestmove", 5s), "bestmove d1d8");
}

// "quit" while thinking ends the program, with status 0.
TEST(UciRealProcess, QuitWhileThinking) {
    test::UciProcess tarn;
    ASSERT_TRUE(tarn.readUntil("uciok", 5s));
    tarn.send("position startpos");
    tarn.send("go infinite");
    ASSERT_TRUE(tarn.readUntil("info depth 5 ", 30s));
    tarn.send("quit");
    EXPECT_EQ(tarn.exitStatus(5s), 0);
}

}  // namespace
}  // namespace tarn
