#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "shell/shell_support.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

const std::string TARN = std::string(TARN_BINARY_DIR) + "/tarn";

// Runs a bash script in `directory`; its exit status, or -1 when it did not exit.
int runScript(const fs::path& directory, const std::string& script) {
    const fs::path file = directory / "run.sh";
    std::ofstream(file) << "cd '" << directory.string() << "'\n" << script << '\n';
    const int status = std::system(("bash '" + file.string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real program, fed through pipes: it ends with status 0 however its
// input ends and whenever its reader goes away. Each script exits with
// tarn's own status.
TEST(ShellRealProcess, ExitsWithStatusZero) {
    const fs::path directory = test::freshDirectory("tarn-real-process");
    {
        std::mt19937 random(2024);
        std::ofstream garbage(directory / "garbage.bin", std::ios::binary);
        for (int i = 0; i < 1000000; ++i) garbage.put(static_cast<char>(random() & 0xff));
    }
    const struct {
        std::string name;
        std::string script;
    } cases[] = {
        {"console quit", "printf 'help\\ne2e4\\nquit\\n' | '" + TARN + "' > out.txt"},
        {"console end of input", "printf 'e2e4 e7e5 undo' | '" + TARN + "' > out.txt"},
        {"console reader gone", "yes help | head -n 50000 | '" + TARN +
                                    "' | head -c 10 > /dev/null; exit ${PIPESTATUS[2]}"},
        // A tool ends the program: the help after it is never read.
        {"test tool", "printf 'test 0\\nhelp\\n' | '" + TARN +
                          "' > out.txt; status=$?; grep -q 'go - computer' out.txt && exit 9; "
                          "exit $status"},
        {"garbage", "'" + TARN + "' < garbage.bin > /dev/null"},
        {"xboard end of input",
         "printf 'xboard\\nnew\\nsd 1\\ne2e4\\n' | '" + TARN + "' > out.txt"},
        {"xboard reader gone",
         "{ printf 'xboard\\nprotover 2\\n'; yes 'ping 1' | head -n 200000; } | '" + TARN +
             "' | head -c 10 > /dev/null; exit ${PIPESTATUS[1]}"},
        {"xboard quit",
         "printf 'xboard\\nprotover 2\\nping 1\\nquit\\n' | '" + TARN + "' > out.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(runScript(directory, c.script), 0) << c.name;

    // The last xboard session logged its commands and moves in the working directory.
    const std::vector<std::string> log = test::fileLines((directory / "xboard.txt").string());
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log.back(), "quit");
}

// One game of the PGN file: its players, result and closing comment.
struct Game {
    std::string white;
    std::string black;
    std::string result;
    std::string ending;
};

// The value of a tag line such as [White "Tarn"], if the line is that tag.
std::optional<std::string> tagValue(const std::string& line, const std::string& tag) {
    const std::string start = "[" + tag + " \"";
    if (line.rfind(start, 0) != 0) return std::nullopt;
    return line.substr(start.size(), line.find('"', start.size()) - start.size());
}

// The last comment of a game's moves, which says how it ended.
std::string lastComment(const std::string& moves) {
    const std::size_t open = moves.rfind('{');
    if (open == std::string::npos) return {};
    const std::size_t close = moves.find('}', open);
    return moves.substr(open + 1, close == std::string::npos ? close : close - open - 1);
}

std::vector<Game> readGames(const std::string& pgn) {
    std::vector<Game> games;
    std::string moves;
    for (const std::string& line : test::linesOf(pgn)) {
        if (const auto white = tagValue(line, "White")) {
            if (!games.empty()) games.back().ending = lastComment(moves);
            games.push_back({*white, "", "", ""});
            moves.clear();
        } else if (games.empty()) {
            continue;
        } else if (const auto black = tagValue(line, "Black")) {
            games.back().black = *black;
        } else if (const auto result = tagValue(line, "Result")) {
            games.back().result = *result;
        } else if (line.rfind("[", 0) != 0) {
            moves += line + "\n";
        }
    }
    if (!games.empty()) games.back().ending = lastComment(moves);
    return games;
}

// Does the closing comment say that Tarn lost in a way a sound engine never does?
bool isProtocolFault(const Game& game) {
    const bool tarnWhite = game.white.rfind("Tarn", 0) == 0;
    const std::string& text = game.ending;
    const bool tarnLost = game.result == (tarnWhite ? "0-1" : "1-0");
    const bool blamesTarn = tarnLost || game.result == "1/2-1/2";
    const bool fault =
        text.find("orfeit") != std::string::npos || text.find("llegal") != std::string::npos ||
        text.find("nvalid") != std::string::npos || text.find("alse") != std::string::npos ||
        text.find("laim") != std::string::npos;
    return (blamesTarn && fault) || (tarnLost && text.find("time") != std::string::npos);
}

// How the match below reads xboard's game endings.
TEST(ShellMatchReading, ProtocolFaultsAreToldFromFairEndings) {
    const auto pgnOf = [](std::string_view white, std::string_view result,
                          std::string_view ending) {
        return "[Event \"x\"]\n[White \"" + std::string(white) + "\"]\n[Black \"" +
               (white == "Tarn" ? "Fairy-Max" : "Tarn") + "\"]\n[Result \"" + std::string(result) +
               "\"]\n\n1. e4 {+0.09/7} e5 {-0.1/6}\n{" + std::string(ending) + "} " +
               std::string(result) + "\n\n";
    };
    const struct {
        std::string_view white;
        std::string_view result;
        std::string_view ending;
        bool fault;
    } cases[] = {
        {"Tarn", "1-0", "Xboard adjudication: Checkmate", false},
        {"Tarn", "0-1", "White resigns", false},
        {"Fairy-Max", "1-0", "Black resigns", false},
        {"Tarn", "1/2-1/2", "Xboard adjudication: Insufficient mating material", false},
        {"Fairy-Max", "0-1", "Black wins on time", false},
        {"Tarn", "0-1", "False draw claim: 'Draw by repetition'", true},
        {"Tarn", "1/2-1/2",
         "Xboard: Forfeit due to invalid move: a8f3 (a8f3 via `0, `0) res=24 but bare king", true},
        {"Fairy-Max", "1-0", "White wins on time", true},
        {"Fairy-Max", "1-0", "Xboard: Forfeit due to invalid move: e7e5", true},
    };
    std::string pgn;
    for (const auto& c : cases) pgn += pgnOf(c.white, c.result, c.ending);
    const std::vector<Game> games = readGames(pgn);
    ASSERT_EQ(games.size(), std::size(cases));
    for (std::size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(games[i].ending, cases[i].ending);
        EXPECT_EQ(games[i].result, cases[i].result);
        EXPECT_EQ(isProtocolFault(games[i]), cases[i].fault) << cases[i].ending;
    }
}

// xboard's match mode with Tarn (started with the given xboard options) against
// Fairy-Max in a fresh directory, every claim checked and flags called, at the
// match options' time control; false when a program is missing. The opponent's
// options name another second engine and its directory.
bool playAgainstFairyMax(const fs::path& directory, int games, const std::string& tarnOptions,
                         const std::string& matchOptions = "-tc 0:06 -inc 0.1",
                         const std::string& opponentOptions = "-scp ./fairymax.sh -sd .") {
    const fs::path xboard =
        fs::exists("/usr/games/xboard") ? "/usr/games/xboard" : "/usr/bin/xboard";
    if (!fs::exists(xboard) || !fs::exists("/usr/bin/xvfb-run") ||
        !fs::exists("/usr/games/fairymax"))
        return false;
    // Debian's fairymax 5.0b now and then crashes on "computer", which it does not need.
    const fs::path opponent = directory / "fairymax.sh";
    std::ofstream(opponent) << "#!/bin/sh\n"
                               "grep --line-buffered -v '^computer$' | /usr/games/fairymax\n";
    fs::permissions(opponent, fs::perms::owner_all, fs::perm_options::add);

    // Debian keeps the UCI adapter in /usr/games.
    const std::string command = "PATH=/usr/games:$PATH timeout 900 xvfb-run -a '" +
                                xboard.string() + "' -fcp '" + TARN + "' " + tarnOptions +
                                " -fd . " + opponentOptions + " -matchGames " +
                                std::to_string(games) + " " + matchOptions +
                                " -autoCallFlag true -testClaims true -popupExitMessage false"
                                " -sgf games.pgn -debug -nameOfDebugFile debug.log"
                                " > xboard.out 2>&1";
    EXPECT_EQ(runScript(directory, command), 0) << readFile(directory / "xboard.out");
    return true;
}

// Every game of the match ended, and none by a fault of Tarn's; the games.
std::vector<Game> expectFairGames(const fs::path& directory, int count) {
    const std::vector<Game> games = readGames(readFile(directory / "games.pgn"));
    EXPECT_EQ(games.size(), static_cast<std::size_t>(count)) << "see " << directory;
    for (const Game& game : games) {
        SCOPED_TRACE(game.white + " - " + game.black + " " + game.result + " {" + game.ending +
                     "}");
        EXPECT_NE(game.result, "*");
        EXPECT_FALSE(game.ending.empty());
        EXPECT_FALSE(isProtocolFault(game));
    }
    return games;
}

// Every line xboard sent Tarn was understood, every move taken.
void expectEveryLineUnderstood(const std::string& debug) {
    EXPECT_EQ(test::occurrences(debug, "<first : Error"), 0);
    EXPECT_EQ(test::occurrences(debug, "<first : Illegal move"), 0);
}

TEST(ShellRealXBoard, MatchAgainstFairyMax) {
    const fs::path directory = test::freshDirectory("tarn-real-xboard");
    constexpr int GAMES = 4;
    if (!playAgainstFairyMax(directory, GAMES, ""))
        GTEST_SKIP() << "xboard, xvfb-run or fairymax is not installed";
    expectFairGames(directory, GAMES);
    expectEveryLineUnderstood(readFile(directory / "debug.log"));
}

// Sudden death from positions xboard sets up with "edit" (Tarn has no
// setboard), each played with both colours: white's best move in the first
// is a knight promotion with a fork, the second has black to move. Flags
// fall, and xboard charges its own lag to the engines' clocks.
TEST(ShellRealXBoard, SuddenDeathFromSetUpPositions) {
    const fs::path directory = test::freshDirectory("tarn-real-xboard-positions");
    std::ofstream(directory / "positions.fen") << "8/2q1P3/5k2/8/8/8/P7/7K w - - 0 1\n"
                                                  "8/8/8/4k3/8/8/1q6/6K1 b - - 0 1\n";
    constexpr int GAMES = 4;
    if (!playAgainstFairyMax(directory, GAMES, "", "-tc 0:05 -inc 0 -lpf positions.fen -lpi -2"))
        GTEST_SKIP() << "xboard, xvfb-run or fairymax is not installed";
    const std::vector<Game> games = expectFairGames(directory, GAMES);
    const std::string debug = readFile(directory / "debug.log");
    expectEveryLineUnderstood(debug);
    EXPECT_GE(test::occurrences(debug, ">first : edit"), GAMES);
    EXPECT_EQ(test::occurrences(debug, ">first : setboard"), 0);
    // Tarn's underpromotion as white, or Fairy-Max's sent to Tarn in lower case.
    EXPECT_GE(test::occurrences(debug, "<first : move e7e8N") +
                  test::occurrences(debug, ">first : e7e8n"),
              1)
        << "see " << directory;
    // The fork wins the queen: Tarn, white in the first game, does not lose it.
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[0].white.rfind("Tarn", 0), 0u);
    EXPECT_NE(games[0].result, "0-1");
    // Tarn's own log of the last game shows the set-up position.
    const std::vector<std::string> log = test::fileLines((directory / "xboard.txt").string());
    EXPECT_NE(std::find(log.begin(), log.end(), "edit 8/8/8/4k3/8/8/1q6/6K1 b - - 0 1"), log.end());
}

// A position lost for white, played by two Tarns (Fairy-Max crashes now and then
// after a game it never moved in): white resigns at once, with the result line,
// which xboard takes, and then the protocol's resign. Games without a move are
// not saved.
TEST(ShellRealXBoard, ResignationsAreTakenWithClaimsChecked) {
    const fs::path directory = test::freshDirectory("tarn-real-xboard-resign");
    std::ofstream(directory / "lost.fen") << "7K/6pp/6k1/8/8/8/8/r7 w - - 0 1\n";
    fs::create_directory(directory / "second");
    if (!playAgainstFairyMax(directory, 2, "", "-tc 0:10 -inc 0.1 -matchPause 500 -lpf lost.fen",
                             "-scp '" + TARN + "' -sd second"))
        GTEST_SKIP() << "xboard, xvfb-run or fairymax is not installed";
    const std::string debug = readFile(directory / "debug.log");
    expectEveryLineUnderstood(debug);
    EXPECT_EQ(test::occurrences(debug, "<second: Error"), 0);
    EXPECT_EQ(test::occurrences(debug, "<first : 0-1 {White resigns}"), 1) << "see " << directory;
    EXPECT_EQ(test::occurrences(debug, "<second: 0-1 {White resigns}"), 1) << "see " << directory;
    // Taken from the engine that resigned: the first, then the second.
    for (const char* taken : {"GameEnds(27, White resigns, 5)", "GameEnds(27, White resigns, 6)"})
        EXPECT_EQ(test::occurrences(debug, taken), 1) << taken << ", see " << directory;
    EXPECT_NE(readFile(directory / "xboard.out").find("final score 1-1-0"), std::string::npos)
        << "see " << directory;
}

// The same match with Tarn as a UCI engine behind Debian's adapter, whose log
// shows both sides of the UCI exchange.
TEST(ShellRealXBoard, UciMatchThroughPolyglot) {
    if (!fs::exists("/usr/games/polyglot")) GTEST_SKIP() << "polyglot is not installed";
    const fs::path directory = test::freshDirectory("tarn-real-uci");
    constexpr int GAMES = 2;
    const std::string adapter =
        "-fUCI -adapterCommand 'polyglot -noini -log true -lf polyglot.log -ec \"%fcp\" -ed "
        "\"%fd\"'";
    if (!playAgainstFairyMax(directory, GAMES, adapter))
        GTEST_SKIP() << "xboard, xvfb-run or fairymax is not installed";
    expectFairGames(directory, GAMES);
    const std::string log = readFile(directory / "polyglot.log");
    EXPECT_GT(test::occurrences(log, "Engine->Adapter: uciok"), 0) << "see " << directory;
    EXPECT_GT(test::occurrences(log, "Engine->Adapter: bestmove "), 10);
    // No command the adapter sent drew a warning, and every answer was a move.
    EXPECT_EQ(test::occurrences(log, "Engine->Adapter: info string"), 0);
    EXPECT_EQ(test::occurrences(log, "Engine->Adapter: bestmove 0000"), 0);
}

}  // namespace
}  // namespace tarn
