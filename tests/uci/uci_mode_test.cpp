#include "uci/uci_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "board/fen.h"
#include "engine/engine.h"
#include "search/hash_table.h"
#include "support/test_support.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

using test::bestMove;
using test::linesStarting;
using test::uciExchange;

constexpr std::string_view AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// The mode answers the "uci" that started it at once, on a fresh line after the prompt.
TEST(UciMode, AnswersTheUciThatStartedIt) {
    const auto engine = createEngine();
    std::istringstream in("uci\nisready\n");
    std::ostringstream out;
    runUci(in, out, *engine);
    const std::string identification =
        "\n"
        "id name Tarn 0.8 Rev 5 QX\n"
        "id author Ilmar Voss\n"
        "option name Hash type spin default 16 min 1 max 4096\n"
        "option name Clear Hash type button\n"
        "option name Weights type string default tuned\n"
        "option name EvalFile type string default default.nnue\n"
        "option name Move Overhead type spin default 50 min 0 max 5000\n"
        "option name Classic Search type check default false\n"
        "option name Threads type spin default 1 min 1 max 256\n"
        "option name MultiPV type spin default 1 min 1 max 256\n"
        "option name Ponder type check default false\n"
        "option name UCI_AnalyseMode type check default false\n"
        "option name UCI_LimitStrength type check default false\n"
        "option name UCI_Elo type spin default 2000 min 1320 max 2000\n"
        "option name Skill Level type spin default 20 min 0 max 20\n"
        "option name GaviotaTbPath type string default <empty>\n"
        "option name GaviotaTbCache type spin default 32 min 1 max 4096\n"
        "uciok\n";
    EXPECT_EQ(out.str(), identification + identification.substr(1) + "readyok\n");
}

// Blank lines, debug, register and a stray ponderhit change nothing; other words are named.
TEST(UciMode, IgnoredAndUnknownCommands) {
    const auto lines =
        uciExchange("\n   \ndebug on\nregister later\nponderhit\nfoo bar\nisready\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"info string unknown command foo", "readyok"}));
}

TEST(UciMode, PositionAndMovesSetTheBoard) {
    const auto engine = createEngine();
    const struct {
        std::string line;
        std::string_view fen;
        int undoCount;
    } cases[] = {
        {"position startpos", START_FEN, 0},
        {"position startpos moves e2e4", AFTER_E4, 1},
        {"position fen " + std::string(AFTER_E4), AFTER_E4, 1},
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 40 moves a7a8n",
         "N3k3/8/8/8/8/8/8/4K3 b - - 0 40", 79},
        {"position   fen 4k3/8/8/8/8/8/8/4K3   b - -   moves e8d7", "8/3k4/8/8/8/8/8/4K3 w - - 0 2",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto lines = uciExchange(*engine, c.line + "\n");
        EXPECT_TRUE(lines.empty());
        // Set up on a copy, so that both boards draw on the same keys.
        Board expected = *engine->board;
        ASSERT_FALSE(setFromFen(expected, c.fen));
        expected.undoCount = c.undoCount;
        EXPECT_EQ(test::describe(*engine->board), test::describe(expected));
    }
}

// A move that is not legal ends the list with one warning: the moves before it stand,
// and the answer is for the side to move there, never for the earlier position's.
TEST(UciMode, AnIllegalMoveEndsTheListWhereItStands) {
    const std::string afterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
    const std::string promotion = "k7/4P3/8/8/8/8/8/4K3 w - - 0 1";
    const struct {
        std::string line;
        std::string warning;
        std::string_view fen;  // where the list stops
    } cases[] = {
        {"position startpos moves e7e5",
         "illegal move e7e5 (move 1 of the list) in position: the moves before it stand",
         START_FEN},
        {"position startpos moves e2e4 e7e5 e1e3 g1f3",
         "illegal move e1e3 (move 3 of the list) in position: the moves before it stand",
         afterE4E5},
        {"position startpos moves e2e4 e7e8q",
         "illegal move e7e8q (move 2 of the list) in position: the moves before it stand",
         AFTER_E4},
        // A promotion needs its letter; White is to move in the FEN, Black in the position before.
        {"position fen " + promotion + " moves e7e8",
         "illegal move e7e8 (move 1 of the list) in position: the moves before it stand",
         promotion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto engine = createEngine();
        const auto lines =
            uciExchange(*engine, "position startpos moves e2e4\n" + c.line + "\ngo depth 1\n");
        EXPECT_EQ(linesStarting(lines, "info string"),
                  std::vector<std::string>{"info string " + c.warning});
        EXPECT_TRUE(test::isLegalUciMove(c.fen, bestMove(lines)));
    }
    // The line set the position: a go after it is no go before a position.
    const auto first = uciExchange("position startpos moves e2e4 e2e4\ngo depth 1\n");
    EXPECT_EQ(linesStarting(first, "info string").size(), 1u);
    EXPECT_TRUE(test::isLegalUciMove(AFTER_E4, bestMove(first)));
}

// A rejected start gets one warning naming its problem and leaves the last good position.
TEST(UciMode, RejectedPositionsKeepTheLastGoodOne) {
    const struct {
        std::string line;
        std::string warning;
    } cases[] = {
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1",
         "info string bad FEN (no white king): 8/8/8/8/8/8/8/8 w - - 0 1"},
        {"position fen",
         "info string bad FEN (a FEN needs placement, side, castling and en-passant fields): "},
        {"position startpos e2e4", "info string position startpos: unexpected e2e4"},
        {"position somewhere", "info string position: unknown word somewhere"},
        {"position", "info string position needs startpos or fen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto engine = createEngine();
        const auto lines =
            uciExchange(*engine, "position startpos moves e2e4\n" + c.line + "\ngo depth 1\n");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.warning);
        EXPECT_EQ(linesStarting(lines, "info string").size(), 1u);
        // Black's answer to e2e4: the position stayed.
        EXPECT_TRUE(test::isLegalUciMove(AFTER_E4, bestMove(lines)));
    }
}

TEST(UciMode, GoBeforePositionSearchesTheInitialPosition) {
    const auto lines = uciExchange("go depth 2\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "info string go before position: searching the initial position");
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove(lines)));
    // After a new game the position must be given again.
    const auto again = uciExchange("position startpos\nucinewgame\ngo depth 1\n");
    EXPECT_EQ(linesStarting(again, "info string").size(), 1u);
}

// One info line per search of the root, then the move the last one found.
TEST(UciMode, GoDepthReportsEveryIteration) {
    const auto lines = uciExchange("position startpos\ngo depth 4\n");
    const auto infos = linesStarting(lines, "info depth");
    ASSERT_GE(infos.size(), 4u);
    EXPECT_EQ(test::valueAfter(infos.front(), "depth"), 1);
    const std::string& last = infos.back();
    EXPECT_EQ(test::valueAfter(last, "depth"), 4);
    for (const char* key : {"seldepth", "nodes", "nps", "time", "hashfull"})
        EXPECT_GE(test::valueAfter(last, key), 0) << key;
    EXPECT_NE(last.find(" score cp "), std::string::npos);
    const std::size_t pv = last.find(" pv ");
    ASSERT_NE(pv, std::string::npos);
    EXPECT_EQ(last.substr(pv + 4, 4), bestMove(lines));
    EXPECT_TRUE(lines.back().starts_with("bestmove " + bestMove(lines))) << lines.back();
}

// The node budget is polled with the clock, at alpha-beta nodes whose count is a
// multiple of 1024; quiescence nodes pass many of those, so a few thousand more
// nodes may be searched.
TEST(UciMode, GoNodesStopsWithinAPollOfTheBudget) {
    const auto lines = uciExchange("position startpos\ngo nodes 30000\n");
    const std::vector<std::string> infos = linesStarting(lines, "info ");
    ASSERT_FALSE(infos.empty());
    const long long nodes = test::valueAfter(infos.back(), "nodes");
    EXPECT_GE(nodes, 30000);
    EXPECT_LT(nodes, 30000 + 10000);
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove(lines)));
}

// Every way of limiting a search ends with one legal bestmove, the last line.
TEST(UciMode, EveryGoEndsWithOneLegalBestMove) {
    const char* goes[] = {
        "go movetime 30",
        "go wtime 200 btime 200",
        "go wtime 1000 btime 1000 winc 10 binc 10 movestogo 1",
        "go wtime 0 btime 0",
        "go wtime -50 btime -50",
        "go depth 0",
        "go nodes 1",
        "go infinite\nstop",
        "go\nstop",
        "go ponder depth 2\nponderhit",
        "go infinite\nisready\nstop",
        "go infinite",
    };
    for (const char* go : goes) {
        SCOPED_TRACE(go);
        const auto lines = uciExchange("position startpos moves e2e4\n" + std::string(go) + "\n");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with("bestmove " + bestMove(lines))) << lines.back();
        EXPECT_TRUE(test::isLegalUciMove(AFTER_E4, bestMove(lines)));
        EXPECT_TRUE(linesStarting(lines, "info string").empty());
    }
}

TEST(UciMode, MalformedGoWordsAreNamed) {
    const auto lines =
        uciExchange("position startpos\ngo depth x searchmoves e2e4 d2e5 movetime 20 wibble\n");
    EXPECT_EQ(
        linesStarting(lines, "info string"),
        (std::vector<std::string>{"info string go: depth needs a number, not x",
                                  "info string go: unknown word wibble",
                                  "info string go: searchmoves d2e5 is not a legal move here"}));
    EXPECT_EQ(bestMove(lines), "e2e4");
}

// "quit" while thinking answers the search and reads nothing more.
TEST(UciMode, QuitWhileThinking) {
    const auto lines = uciExchange("position startpos\ngo infinite\nquit\nisready\n");
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove(lines)));
    EXPECT_TRUE(linesStarting(lines, "readyok").empty());
}

// A new "go" or a new position while thinking first ends the running search.
TEST(UciMode, CommandsWhileThinkingEndItFirst) {
    const auto lines =
        uciExchange("position startpos\ngo infinite\nposition startpos moves e2e4\ngo depth 2\n");
    const auto answers = linesStarting(lines, "bestmove ");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove({answers[0]})));
    EXPECT_TRUE(test::isLegalUciMove(AFTER_E4, bestMove({answers[1]})));
}

// Both searches, the classic one printing a mate distance only where its line mates.
TEST(UciMode, MatesPromotionsAndNoMove) {
    const struct {
        std::string_view fen;
        std::string_view modernScore;
        std::string_view classicScore;
        std::string_view move;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "score mate 1 ", "score mate 1 ", "d1d8"},
        // Mate in two; the classic search's line is too short to prove it.
        {"7k/8/8/8/8/8/1R6/R5K1 w - - 0 1", "score mate 2 ", "", ""},
        // Every rook move along the f-file mates in two; the evaluation picks one.
        {"6k1/8/6K1/8/8/8/8/5R2 w - - 0 1", "score mate 2 ", "", "f1f2 f1f3 f1f4 f1f5 f1f6 f1f7"},
        // The side to move is mated next move.
        {"3r2k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", "", "", ""},
        {"k7/8/1K6/8/8/8/8/8 b - - 0 1", "score cp 0 ", "", ""},
        // Promotions are written in lower case.
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", "", "", "a7a8q"},
        // Mated, and stalemated: no move at all, and the modern search's line as GUIs
        // expect it, without counts or a line of moves.
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "info depth 0 score mate 0", "score mate 0 ", "0000"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0", "score cp 0 ", "0000"},
    };
    for (const bool classic : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.fen) + (classic ? " classic" : " modern"));
            const std::string choice = classic ? "setoption name Classic Search value true\n" : "";
            const auto lines =
                uciExchange(choice + "position fen " + std::string(c.fen) + "\ngo depth 5\n");
            const auto infos = linesStarting(lines, "info depth");
            ASSERT_FALSE(infos.empty());
            const std::string_view score = classic ? c.classicScore : c.modernScore;
            if (score.starts_with("info")) {
                EXPECT_EQ(infos.back(), score);
            } else if (!score.empty()) {
                EXPECT_NE(infos.back().find(score), std::string::npos) << infos.back();
            }
            if (!c.move.empty()) {
                // One of the moves named.
                const std::string best = bestMove(lines);
                EXPECT_TRUE(!best.empty() && c.move.find(best) != std::string_view::npos) << best;
            }
            if (c.move != "0000") {
                EXPECT_TRUE(test::isLegalUciMove(c.fen, bestMove(lines)));
            }
        }
    }
}

}  // namespace
}  // namespace tarn
