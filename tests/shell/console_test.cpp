#include "shell/console.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "board/fen.h"
#include "shell/current_engine.h"
#include "shell/shell_support.h"

namespace tarn {
namespace {

constexpr std::string_view BANNER =
    "\n"
    "Tarn Chess engine, \"The Anvil\"\n"
    "version 0.8 rev 5 QX, 21/5/07\n"
    "\n"
    "\"help\" displays a list of commands.\n"
    "\n";
constexpr std::string_view PROMPT = "tarn> ";
constexpr std::string_view ILLEGAL = "Illegal move.\n";

// The whole output of a console run over `input`.
std::string console(std::string_view input) {
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    runConsole(in, out);
    EXPECT_FALSE(hasCurrentEngine());
    return out.str();
}

// The output after the banner.
std::string afterBanner(std::string_view input) {
    const std::string output = console(input);
    EXPECT_EQ(output.substr(0, BANNER.size()), BANNER);
    return output.substr(BANNER.size());
}

// The prompt repeated, then `tail`.
std::string prompts(int count, std::string_view tail = "") {
    std::string text;
    for (int i = 0; i < count; ++i) text += PROMPT;
    return text + std::string(tail);
}

// One computer's move report: "Computer's move: e2e4 depth: 7/15".
struct Report {
    std::string move;
    std::string depth;
    std::string maxPly;
};

std::vector<Report> reports(const std::string& output) {
    std::vector<Report> found;
    for (const std::string& text : test::textsAfter(output, "Computer's move: ")) {
        const std::vector<std::string> words = test::wordsOf(text);
        EXPECT_EQ(words.size(), 3u) << text;
        EXPECT_EQ(words.at(1), "depth:");
        const std::size_t slash = words.at(2).find('/');
        EXPECT_NE(slash, std::string::npos) << text;
        found.push_back({words[0], words[2].substr(0, slash), words[2].substr(slash + 1)});
    }
    return found;
}

TEST(ConsoleTest, BannerThenPromptAtOnceAndQuietEndOfInput) {
    EXPECT_EQ(console(""), std::string(BANNER) + "tarn> ");
    EXPECT_EQ(afterBanner("quit\ne2e4\n"), "tarn> Program quit\n");
    EXPECT_EQ(afterBanner("  \n\n\t"), "tarn> ");
}

TEST(ConsoleTest, HelpPrintsTheElevenLines) {
    EXPECT_EQ(afterBanner("help"),
              "tarn> "
              "go - computer plays for the side to move\n"
              "off - computer stops playing\n"
              "st n - search for n seconds per move\n"
              "sd n - search whit n depth per move\n"
              "undo - takes back a move\n"
              "new - starts a new game\n"
              "test n - test n games with the testAndTune tool\n"
              "quit - quit the program\n"
              "evolution n - learn from sefl-play during n generations of a 50 members population\n"
              "xboard - switch to XBoard mode\n"
              "Enter moves in coordinate notation, e.g., e2e4, e7e8Q\n"
              "tarn> ");
}

// "uci" hands the engine to the UCI mode, whose first answer starts on a fresh line
// after the prompt; the console does not come back, even after "quit".
TEST(ConsoleTest, UciSwitchesToTheUciMode) {
    const std::string output = afterBanner("e2e4 uci\nposition startpos\nisready\nquit\nhelp\n");
    EXPECT_TRUE(output.starts_with("tarn> tarn> \nid name Tarn 0.8 Rev 5 QX\n")) << output;
    EXPECT_TRUE(output.ends_with("uciok\nreadyok\n")) << output;
}

// Moves, undo and new, played for both sides; a later move shows the position.
TEST(ConsoleTest, MovesUndoAndNew) {
    const struct {
        std::string_view input;
        std::string expected;
    } cases[] = {
        {"e2e5", prompts(1, ILLEGAL) + prompts(1)},
        {"E2E4", prompts(1, ILLEGAL) + prompts(1)},
        {"xyz", prompts(1, ILLEGAL) + prompts(1)},
        {"Help QUIT", prompts(1, ILLEGAL) + prompts(1, ILLEGAL) + prompts(1)},
        {"undo", prompts(2)},
        {"e2e4 e7e5 g1f3", prompts(4)},
        {"e2e4 e7e5 undo e7e5", prompts(5)},
        {"e2e4 e7e5 undo undo e7e5", prompts(5, ILLEGAL) + prompts(1)},
        {"e2e4 e7e5 undo undo e2e4", prompts(6)},
        {"e2e4 undo undo undo e2e4", prompts(6)},
        {"e2e4 new e7e5", prompts(3, ILLEGAL) + prompts(1)},
        {"e2e4 new e2e4", prompts(4)},
        {"f2f3 e7e5 g2g4 d8h4 e2e3", prompts(5, ILLEGAL) + prompts(1)},
        {"e2e4xyz e7e5", prompts(3)},
    };
    for (const auto& c : cases) EXPECT_EQ(afterBanner(c.input), c.expected) << c.input;
}

// A number is the next word wherever it stands; any other word is used up.
TEST(ConsoleTest, NumericCommandsConsumeTheirWord) {
    const struct {
        std::string_view input;
        std::string expected;
    } cases[] = {
        {"st abc e2e4", prompts(3)},
        {"sd e2e4 e7e5", prompts(2, ILLEGAL) + prompts(1)},
        {"st\n\n 10 e2e4", prompts(3)},
        {"test x e2e4", prompts(3)},
        {"evolution 1.5 e2e4", prompts(3)},
        {"st 99999999999999999999 sd -99999999999999999999 e2e4", prompts(4)},
        {"sd", prompts(1)},
        {"test", prompts(1)},
    };
    for (const auto& c : cases) EXPECT_EQ(afterBanner(c.input), c.expected) << c.input;
}

// Overlong words are one word each; any bytes at all end quietly.
TEST(ConsoleTest, LongWordsAndGarbage) {
    const std::string longMove = "xx" + std::string(5000, 'e');
    EXPECT_EQ(afterBanner(longMove + " e2e4"), prompts(1, ILLEGAL) + prompts(2));
    EXPECT_EQ(afterBanner("quit" + std::string(300, 'q') + " help" + std::string(300, 'p')),
              prompts(1, ILLEGAL) + prompts(1, ILLEGAL) + prompts(1));

    std::mt19937 random(12345);
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>(random() & 0xff));
    const std::string output = afterBanner(garbage);
    EXPECT_EQ(output.substr(output.size() - PROMPT.size()), PROMPT);
    EXPECT_EQ(reports(output).size(), 0u);
}

TEST(ConsoleTest, FixedDepthGoPlaysAndReportsTheDepth) {
    const std::string output = afterBanner("sd 4 go");
    const auto found = reports(output);
    ASSERT_EQ(found.size(), 1u) << output;
    EXPECT_TRUE(test::isLegalIn(START_FEN, found[0].move));
    EXPECT_EQ(found[0].depth, "4");
    EXPECT_GE(std::stoi(found[0].maxPly), 4);
    // Thinking lines for depths 1 to 4 come before the report.
    EXPECT_NE(output.find("\n4 "), std::string::npos);
    EXPECT_LT(output.find("\n4 "), output.find("Computer's move"));
    EXPECT_EQ(output.substr(output.size() - PROMPT.size()), PROMPT);
}

// "sd" after "st", and a word that is no number leaving the limits alone.
TEST(ConsoleTest, LastLimitCommandWins) {
    for (const std::string_view input : {"st 10 sd 2 go", "sd 2 st x go", "sd 2 sd -- go"}) {
        const auto found = reports(afterBanner(input));
        ASSERT_EQ(found.size(), 1u) << input;
        EXPECT_EQ(found[0].depth, "2") << input;
    }
}

// No time at all still gives a legal move.
TEST(ConsoleTest, ZeroAndNegativeTimeStillMove) {
    for (const std::string_view input : {"st 0 go", "st -30 go"}) {
        const auto found = reports(afterBanner(input));
        ASSERT_EQ(found.size(), 1u) << input;
        EXPECT_TRUE(test::isLegalIn(START_FEN, found[0].move)) << input;
    }
}

// "go" keeps the computer on its side; "off" and "undo" stop it.
TEST(ConsoleTest, GoOffAndUndoOfTheComputersMove) {
    const struct {
        std::string_view input;
        std::size_t reports;
        int illegal;
    } cases[] = {
        {"sd 1 go e7e6", 2, 0},
        {"sd 1 go off e7e6", 1, 0},
        // undo takes back the computer's move only, so e2e4 is white's again
        // and black's e7e5 gets no answer.
        {"sd 1 go undo e2e4 e7e5", 1, 0},
        {"sd 1 e2e4 go d2d4", 2, 0},
    };
    for (const auto& c : cases) {
        const std::string output = afterBanner(c.input);
        EXPECT_EQ(reports(output).size(), c.reports) << c.input << "\n" << output;
        EXPECT_EQ(test::occurrences(output, ILLEGAL), c.illegal) << c.input;
    }
}

// A game that think ends: report, result line, the move not played, computer stopped.
TEST(ConsoleTest, GameEndStopsTheComputer) {
    const std::string mates = afterBanner("sd 3 f2f3 e7e5 g2g4 go go d8h4 e2e3");
    const auto found = reports(mates);
    ASSERT_EQ(found.size(), 2u) << mates;
    for (const auto& report : found) EXPECT_EQ(report.move, "d8h4");
    EXPECT_EQ(test::occurrences(mates, "0-1 {Black mates}\n"), 2);
    EXPECT_EQ(test::occurrences(mates, ILLEGAL), 1);  // white is mated after d8h4

    const std::string mated = afterBanner("sd 3 f2f3 e7e5 g2g4 d8h4 go");
    const auto none = reports(mated);
    ASSERT_EQ(none.size(), 1u) << mated;
    EXPECT_EQ(none[0].move, "a1a1");
    EXPECT_NE(mated.find("\n0-1 {Black mates}\ntarn> "), std::string::npos) << mated;
}

// Every think below ends on time after depth 1 ("st 0"). After the mate and
// "undo" the old result must not come back when the computer plays again.
TEST(ConsoleTest, UndoAfterTheGameEndLetsTheComputerPlayOn) {
    const std::string output = afterBanner("st 0 f2f3 e7e5 g2g4 go undo e2e4 go");
    const auto found = reports(output);
    ASSERT_EQ(found.size(), 2u) << output;
    EXPECT_EQ(found[0].move, "d8h4");
    EXPECT_EQ(test::occurrences(output, "0-1 {Black mates}\n"), 1) << output;
    EXPECT_TRUE(test::isLegalIn("rnbqkbnr/pppp1ppp/8/4p3/4P3/5P2/PPPP2PP/RNBQKBNR b KQkq - 0 2",
                                found[1].move))
        << output;
}

// A root without a legal move ends the game whatever the clock; a depth limit
// below 1 searches depth 1 and plays.
TEST(ConsoleTest, NoTimeAtStalemateAndNoDepthAtTheStart) {
    constexpr std::string_view LOYDS_STALEMATE =
        "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 "
        "f7g6 c8e6 ";
    const std::string stalemate = afterBanner(std::string(LOYDS_STALEMATE) + "st 0 go");
    const auto none = reports(stalemate);
    ASSERT_EQ(none.size(), 1u) << stalemate;
    EXPECT_EQ(none[0].move, "a1a1");
    EXPECT_NE(stalemate.find("\n1/2-1/2 {Stalemate}\ntarn> "), std::string::npos) << stalemate;

    for (const std::string_view input : {"sd 0 go", "sd -5 go"}) {
        const std::string output = afterBanner(input);
        const auto found = reports(output);
        ASSERT_FALSE(found.empty()) << output;
        EXPECT_EQ(found[0].depth, "1") << input;
        EXPECT_TRUE(test::isLegalIn(START_FEN, found[0].move)) << input;
        EXPECT_EQ(output.find("Stalemate"), std::string::npos) << input;
    }
}

}  // namespace
}  // namespace tarn
