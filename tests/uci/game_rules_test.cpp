// The rules and limits of a game as the UCI mode plays them: games in a row,
// the fifty-move rule from a FEN's halfmove clock, mate searches and odd limits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

using test::bestMove;
using test::linesStarting;
using test::uciExchange;

// The lines without what the clock decides: time and speed.
std::vector<std::string> withoutTimes(const std::vector<std::string>& lines) {
    static const std::regex timed(" (time|nps) [0-9]+");
    std::vector<std::string> kept;
    for (const std::string& line : lines) kept.push_back(std::regex_replace(line, timed, ""));
    return kept;
}

// After "ucinewgame" nothing of the game before is left: the same commands print
// the same lines, however much the engine searched before.
TEST(UciGameRules, NewGameForgetsWhatSearchesLearnt) {
    const auto engine = createEngine();
    const std::string game = "ucinewgame\nposition startpos moves e2e4 e7e5 g1f3\ngo depth 10\n";
    const auto first = withoutTimes(uciExchange(*engine, game));
    uciExchange(*engine,
                "position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9\n"
                "go depth 9\n");
    const auto second = withoutTimes(uciExchange(*engine, game));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(linesStarting(first, "info depth 10 ").empty());
}

// A hundred plies without a capture or a pawn move draw, unless the hundredth mates.
TEST(UciGameRules, FiftyMoveRuleFromTheHalfmoveClock) {
    const struct {
        const char* fen;
        const char* score;
        const char* move;
    } cases[] = {
        // In check, one move, and the hundredth ply is played: drawn, not mated next move.
        {"8/8/8/8/8/2k5/8/K1q5 w - - 99 120", "score cp 0 ", "a1a2"},
        // King and queen against king, one ply before the rule: no mate in one, a draw.
        {"8/8/8/4k3/8/8/8/KQ6 w - - 99 80", "score cp 0 ", ""},
        // The mate on the hundredth ply stands.
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 99 60", "score mate 1 ", "d1d8"},
        // Far from the rule the queen wins.
        {"8/8/8/4k3/8/8/8/KQ6 w - - 20 80", "score cp ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const auto lines = uciExchange("position fen " + std::string(c.fen) + "\ngo depth 8\n");
        // A settled mate ends the deepening early: the last iteration tells.
        const auto infos = linesStarting(lines, "info depth ");
        ASSERT_FALSE(infos.empty());
        EXPECT_NE(infos.back().find(c.score), std::string::npos) << infos.back();
        if (*c.move != '\0') {
            EXPECT_EQ(bestMove(lines), c.move);
        }
    }
    const auto winning = uciExchange("position fen 8/8/8/4k3/8/8/8/KQ6 w - - 20 80\ngo depth 8\n");
    EXPECT_GT(test::valueAfter(linesStarting(winning, "info depth 8 ")[0], "cp"), 900);
}

// A window that fails proves its edge and no more: no mate beyond it that bounds of
// the table suggest and no line shows (this pawn race once failed high with "mate 117").
TEST(UciGameRules, FailedWindowsClaimNoMate) {
    const auto lines = uciExchange("position fen 8/1p6/8/P7/3K4/8/8/5k2 w - - 0 1\ngo depth 28\n");
    const auto infos = linesStarting(lines, "info depth");
    ASSERT_FALSE(linesStarting(infos, "info depth 28 ").empty());
    for (const std::string& info : infos) {
        const bool bound = info.find("bound ") != std::string::npos;
        EXPECT_FALSE(bound && info.find(" mate ") != std::string::npos) << info;
    }
}

// "go mate N" answers once it has found a mate in N moves, without a "stop".
TEST(UciGameRules, GoMateStopsAtTheMate) {
    const auto lines = uciExchange("position fen 6k1/8/6K1/8/8/8/8/5R2 w - - 0 1\ngo mate 2\n");
    const auto infos = linesStarting(lines, "info depth");
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos.back().find(" score mate 2 "), std::string::npos) << infos.back();
    EXPECT_EQ(linesStarting(infos, "info depth 1 ").size(), 1u);
    EXPECT_LT(test::valueAfter(infos.back(), "depth"), 10);
    // Every rook move along the f-file mates in two; the evaluation picks one.
    const std::string best = bestMove(lines);
    EXPECT_TRUE(best.size() == 4 && best.starts_with("f1f") && best[3] >= '2' && best[3] <= '7')
        << best;
    EXPECT_TRUE(linesStarting(lines, "info string").empty());
}

// Limits a GUI should not send still end in one answer, each named once.
TEST(UciGameRules, OddLimitsAreNamedAndAnswered) {
    const struct {
        const char* position;
        const char* go;
        const char* problem;
    } cases[] = {
        // Black to move with only White's clock: answered at once.
        {"startpos moves e2e4", "go wtime 1000 winc 10",
         "go: no btime for the side to move: answering at once"},
        {"startpos", "go btime 5000", "go: no wtime for the side to move: answering at once"},
        // A depth beyond any number: clamped (bare kings end every iteration at once).
        {"fen 8/8/8/4k3/8/8/8/K7 w - - 0 1", "go depth 99999999999999999999",
         "go: depth 99999999999999999999 is out of range, clamped to 9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        const auto lines = uciExchange("position " + std::string(c.position) + "\n" + c.go + "\n");
        EXPECT_EQ(linesStarting(lines, "info string"),
                  std::vector<std::string>{"info string " + std::string(c.problem)});
        EXPECT_EQ(linesStarting(lines, "bestmove ").size(), 1u);
        EXPECT_TRUE(lines.back().starts_with("bestmove ")) << lines.back();
    }
}

}  // namespace
}  // namespace tarn
