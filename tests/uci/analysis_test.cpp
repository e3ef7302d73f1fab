// What analysts and GUIs ask beyond a plain search: several lines, chosen root
// moves, pondering and threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/fen.h"
#include "engine/engine.h"
#include "support/test_support.h"
#include "uci/strength.h"
#include "uci/uci_move.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

using test::bestMove;
using test::linesStarting;
using test::uciExchange;

// The word after `key` in a line.
std::string wordAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + " ");
    if (at == std::string::npos) return "";
    const std::size_t begin = at + key.size() + 2;
    return line.substr(begin, line.find(' ', begin) - begin);
}

// Every info line of an iteration, by depth and line number.
TEST(UciAnalysis, MultiPvPrintsEachLineOfEachDepth) {
    const auto lines =
        uciExchange("setoption name MultiPV value 3\nposition startpos\ngo depth 5\n");
    const auto infos = linesStarting(lines, "info depth");
    for (int depth = 1; depth <= 5; ++depth) {
        std::set<std::string> firstMoves;
        for (int line = 1; line <= 3; ++line) {
            const std::string prefix = "info depth " + std::to_string(depth) + " ";
            bool found = false;
            for (const std::string& info : infos) {
                if (!info.starts_with(prefix) || info.find(" lowerbound") != std::string::npos ||
                    info.find(" upperbound") != std::string::npos ||
                    wordAfter(info, "multipv") != std::to_string(line))
                    continue;
                found = true;
                const std::string first = wordAfter(info, "pv");
                EXPECT_TRUE(test::isLegalUciMove(START_FEN, first)) << info;
                firstMoves.insert(first);
                if (depth == 5 && line == 1) {
                    EXPECT_EQ(first, bestMove(lines));
                }
            }
            EXPECT_TRUE(found) << depth << " " << line;
        }
        EXPECT_EQ(firstMoves.size(), 3u) << depth;
    }
}

// Positions of every phase, the two of the fault report among them.
constexpr const char* RANKED_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkb1r/pp1p1ppp/2p5/4P3/2B5/8/PPP1NnPP/RNBQK2R w KQkq - 0 6",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "2r3k1/5pp1/p3p2p/1p1pP3/3P1P2/1P4P1/P5KP/2R5 b - - 0 30",
    "6k1/5pp1/4p2p/8/8/4P2P/5PP1/6K1 w - - 0 40",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 12",
    "4r1k1/pp3ppp/2p5/3n4/3P4/2N3P1/PP3P1P/4R1K1 w - - 0 22",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
};

// GUIs show the lines of a depth as a ranking: every depth's lines come best first,
// and the best move is line 1's.
TEST(UciAnalysis, MultiPvLinesComeBestFirstAtEveryDepth) {
    for (const char* fen : RANKED_POSITIONS) {
        SCOPED_TRACE(fen);
        const auto lines = uciExchange("setoption name MultiPV value 4\nposition fen " +
                                       std::string(fen) + "\ngo depth 8\n");
        std::map<int, std::vector<std::pair<int, long long>>> byDepth;
        std::string lastFirst;
        for (const std::string& info : linesStarting(lines, "info depth")) {
            if (info.find(" lowerbound") != std::string::npos ||
                info.find(" upperbound") != std::string::npos)
                continue;
            // A mate ranks beyond any centipawns, the sooner the better.
            const bool mate = info.find(" score mate ") != std::string::npos;
            const long long moves = mate ? test::valueAfter(info, "mate") : 0;
            const long long score = !mate       ? test::valueAfter(info, "cp")
                                    : moves > 0 ? 100000 - moves
                                                : -100000 - moves;
            const int depth = static_cast<int>(test::valueAfter(info, "depth"));
            byDepth[depth].emplace_back(static_cast<int>(test::valueAfter(info, "multipv")), score);
            if (wordAfter(info, "multipv") == "1") lastFirst = wordAfter(info, "pv");
        }
        ASSERT_FALSE(byDepth.empty());
        for (const auto& [depth, ranked] : byDepth) {
            for (std::size_t i = 0; i < ranked.size(); ++i) {
                EXPECT_EQ(ranked[i].first, static_cast<int>(i) + 1) << "depth " << depth;
                if (i > 0) {
                    EXPECT_GE(ranked[i - 1].second, ranked[i].second) << "depth " << depth;
                }
            }
        }
        EXPECT_EQ(bestMove(lines), lastFirst);
    }
}

// A failed aspiration window's line still shows the line found so far.
TEST(UciAnalysis, FailedWindowsCarryTheirLine) {
    int failed = 0;
    for (const char* fen : RANKED_POSITIONS) {
        const auto lines = uciExchange("position fen " + std::string(fen) + "\ngo depth 10\n");
        for (const std::string& info : linesStarting(lines, "info depth")) {
            if (info.find("bound ") == std::string::npos) continue;
            ++failed;
            EXPECT_NE(info.find(" pv "), std::string::npos) << fen << ": " << info;
        }
    }
    EXPECT_GT(failed, 0);
}

// A mate found with room to spare ends the deepening: GUIs list every iteration.
TEST(UciAnalysis, ASettledMateEndsTheDeepening) {
    const auto lines =
        uciExchange("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 64\n");
    const auto infos = linesStarting(lines, "info depth");
    EXPECT_LE(infos.size(), 3u);
    EXPECT_NE(infos.back().find(" score mate 1 "), std::string::npos) << infos.back();
    EXPECT_EQ(bestMove(lines), "d1d8");
}

// The classic search plays the described search: searchmoves limit its root, and it
// says that MultiPV and a limited strength are the modern search's.
TEST(UciAnalysis, ClassicSearchHonoursSearchMovesAndNamesWhatItLacks) {
    const std::string classic = "setoption name Classic Search value true\n";
    const auto limited = uciExchange(classic + "position startpos\ngo depth 5 searchmoves a2a3\n");
    EXPECT_EQ(bestMove(limited), "a2a3");
    for (const std::string& info : linesStarting(limited, "info depth"))
        EXPECT_EQ(wordAfter(info, "pv"), "a2a3") << info;
    EXPECT_TRUE(linesStarting(limited, "info string").empty());
    const auto two = uciExchange(classic + "position startpos\ngo depth 3 searchmoves b1c3 g1f3\n");
    EXPECT_TRUE(bestMove(two) == "b1c3" || bestMove(two) == "g1f3") << bestMove(two);

    const struct {
        std::string options;
        std::string said;
    } cases[] = {
        {"setoption name MultiPV value 3\n", "MultiPV applies"},
        {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1320\n",
         "UCI_LimitStrength applies"},
        {"setoption name MultiPV value 2\nsetoption name UCI_LimitStrength value true\n",
         "MultiPV and UCI_LimitStrength apply"},
    };
    for (const auto& c : cases) {
        const auto lines = uciExchange(classic + c.options + "position startpos\ngo depth 3\n");
        EXPECT_EQ(linesStarting(lines, "info string"),
                  std::vector<std::string>{"info string " + c.said +
                                           " to the modern search only: Classic Search is on"});
        EXPECT_EQ(linesStarting(lines, "info depth 3 ").size(), 1u);
    }
}

// More lines than moves: one line per legal move; one line prints no line number.
TEST(UciAnalysis, MultiPvBeyondTheLegalMovesAndAtOne) {
    const auto many = uciExchange(
        "setoption name MultiPV value 256\nposition fen 7k/8/8/8/8/8/8/K7 w - - 0 1\ngo depth 3\n");
    std::set<std::string> moves;
    for (const std::string& info : linesStarting(many, "info depth 3 "))
        moves.insert(wordAfter(info, "pv"));
    EXPECT_EQ(moves.size(), 3u);
    const auto one = uciExchange("position startpos\ngo depth 3\n");
    for (const std::string& info : linesStarting(one, "info depth"))
        EXPECT_EQ(info.find("multipv"), std::string::npos) << info;
}

TEST(UciAnalysis, SearchMovesLimitTheRoot) {
    const auto lines = uciExchange("position startpos\ngo depth 4 searchmoves a2a3 h2h4\n");
    const std::string move = bestMove(lines);
    EXPECT_TRUE(move == "a2a3" || move == "h2h4") << move;
    for (const std::string& info : linesStarting(lines, "info depth")) {
        const std::string first = wordAfter(info, "pv");
        EXPECT_TRUE(first == "a2a3" || first == "h2h4") << info;
    }
}

// A pondering search answers only after "ponderhit" or "stop", whatever its limits,
// with a ponder move that is legal after the best one.
TEST(UciAnalysis, PonderingWaitsForTheGui) {
    const auto waiting = uciExchange("position startpos\ngo ponder depth 2\nisready\nponderhit\n");
    const auto ready = std::find(waiting.begin(), waiting.end(), "readyok");
    const auto answered = std::find_if(waiting.begin(), waiting.end(), [](const std::string& line) {
        return line.starts_with("bestmove ");
    });
    ASSERT_NE(ready, waiting.end());
    ASSERT_NE(answered, waiting.end());
    EXPECT_LT(ready, answered);

    for (const char* end : {"ponderhit", "stop"}) {
        SCOPED_TRACE(end);
        const auto lines = uciExchange(
            "position startpos moves e2e4\ngo ponder wtime 500 btime "
            "500\n" +
            std::string(end) + "\n");
        const std::string answer = linesStarting(lines, "bestmove ").at(0);
        const std::string move = bestMove(lines);
        const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
        EXPECT_TRUE(test::isLegalUciMove(afterE4, move));
        const std::string ponder = wordAfter(answer + " ", "ponder");
        if (!ponder.empty()) {
            const auto board = test::boardFromFen(afterE4);
            board->makeMove(test::findMove(board->generateMoves(), move));
            bool legal = false;
            for (const Move& reply : board->generateMoves())
                legal = legal || uciMoveText(reply) == ponder;
            EXPECT_TRUE(legal) << answer;
        }
    }
}

// Threads search the same position: a legal answer, and with one thread exactly the
// single search's nodes and move.
TEST(UciAnalysis, ThreadsShareTheSearch) {
    const auto single = uciExchange("position startpos\ngo depth 6\n");
    const auto one = uciExchange("setoption name Threads value 1\nposition startpos\ngo depth 6\n");
    EXPECT_EQ(bestMove(single), bestMove(one));
    EXPECT_EQ(test::valueAfter(linesStarting(single, "info depth").back(), "nodes"),
              test::valueAfter(linesStarting(one, "info depth").back(), "nodes"));
    const auto four = uciExchange(
        "setoption name Threads value 4\nposition startpos moves e2e4\ngo depth 7\nisready\n");
    EXPECT_TRUE(test::isLegalUciMove("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                                     bestMove(four)));
    const auto stopped = uciExchange(
        "setoption name Threads value 8\nposition startpos\ngo infinite\nstop\nisready\n");
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove(stopped)));
    EXPECT_EQ(stopped.back(), "readyok");
}

// Once a think has run for a while, each root move it starts is told; a clock that
// moves a second at every reading gets there at once.
TEST(UciAnalysis, LongIterationsTellTheRootMove) {
    const auto engine = createEngine();
    auto seconds = std::make_shared<std::int64_t>(0);
    engine->setClock([seconds] { return (*seconds)++ * 1000; });
    const auto lines = uciExchange(*engine, "position startpos\ngo depth 3\n");
    const auto told = linesStarting(lines, "info depth 3 currmove ");
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(test::isLegalUciMove(START_FEN, wordAfter(told.front() + " ", "currmove")));
    EXPECT_EQ(wordAfter(told.back() + " ", "currmovenumber"), std::to_string(told.size()));
    const auto quick = uciExchange("position startpos\ngo depth 3\n");
    EXPECT_TRUE(linesStarting(quick, "info depth 3 currmove").empty());
}

// An option changed during a search first ends that search with its answer; the next
// search runs with the new value.
TEST(UciAnalysis, OptionsChangedDuringASearch) {
    const auto lines = uciExchange(
        "position startpos\ngo infinite\nsetoption name Threads value 4\n"
        "setoption name MultiPV value 2\ngo depth 3\n");
    const auto answers = linesStarting(lines, "bestmove ");
    ASSERT_EQ(answers.size(), 2u);
    for (const std::string& answer : answers)
        EXPECT_TRUE(test::isLegalUciMove(START_FEN, bestMove({answer})));
    const auto second = std::find(lines.begin(), lines.end(), answers[0]);
    bool numbered = false;
    for (auto line = second + 1; line != lines.end(); ++line)
        numbered = numbered || line->find(" multipv 2 ") != std::string::npos;
    EXPECT_TRUE(numbered);
}

// A limited strength searches within its node budget and still plays legal moves,
// at every level from the weakest to the strongest.
TEST(UciAnalysis, LimitedStrengthPlaysLegalMovesWithinItsBudget) {
    const struct {
        const char* options;
        std::int64_t nodes;
    } cases[] = {
        {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1320\n",
         strengthFor(MIN_UCI_ELO).nodes},
        {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 2400\n",
         strengthFor(MAX_UCI_ELO).nodes},
        {"setoption name Skill Level value 0\n", strengthFor(eloOfSkill(0)).nodes},
        {"setoption name Skill Level value 10\n", strengthFor(eloOfSkill(10)).nodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const auto lines = uciExchange(
            std::string(c.options) + "position startpos moves e2e4\ngo wtime 60000 btime 60000\n");
        EXPECT_TRUE(test::isLegalUciMove(
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", bestMove(lines)));
        EXPECT_LE(test::valueAfter(linesStarting(lines, "info ").back(), "nodes"), c.nodes);
        for (const std::string& info : linesStarting(lines, "info depth"))
            EXPECT_EQ(info.find("multipv"), std::string::npos) << info;
    }
    EXPECT_LT(strengthFor(MIN_UCI_ELO).nodes, strengthFor(1800).nodes);
    EXPECT_LT(strengthFor(1800).nodes, strengthFor(MAX_UCI_ELO).nodes);
    EXPECT_EQ(eloOfSkill(0), MIN_UCI_ELO);
}

// A drawn move is one of the lines within the margin, never a worse one.
TEST(UciAnalysis, LimitedStrengthChoosesAmongNearBestMoves) {
    Move a, b, c;
    a.from = 12, a.to = 28;
    b.from = 11, b.to = 27;
    c.from = 6, c.to = 21;
    const std::vector<RootLine> lines{{a, 50}, {b, 20}, {c, -300}};
    std::mt19937 random(7);
    int seenB = 0;
    for (int i = 0; i < 200; ++i) {
        const Move chosen = pickMove(lines, 100, random);
        EXPECT_FALSE(namesSameMove(chosen, c));
        seenB += namesSameMove(chosen, b) ? 1 : 0;
    }
    EXPECT_GT(seenB, 0);
    EXPECT_TRUE(namesSameMove(pickMove(lines, 0, random), a));
    EXPECT_TRUE(pickMove({}, 100, random).isEmpty());
}

}  // namespace
}  // namespace tarn
