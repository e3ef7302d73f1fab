// The endgame tables through the UCI options: endings played perfectly, their probes
// counted in the info lines, and nothing changed without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "support/test_support.h"
#include "tablebases/tablebases.h"
#include "text/words.h"
#include "uci/uci_move.h"
#include "uci/uci_support.h"

namespace tarn {
namespace {

using test::bestMove;
using test::linesStarting;
using test::uciExchange;

// The same path is used for the test's own probes and as the value of the GaviotaTbPath option.
const std::string TABLES = "/usr/share/gaviotatb/gtb4";

// The open tables belong to the process, not to an engine, so the fixture closes them after each
// test and the next one starts without them.
class UciTablebases : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tablebases::hasLibrary() || !std::filesystem::exists(TABLES))
            GTEST_SKIP() << "no Gaviota library or no 3-piece tables at " << TABLES;
    }
    void TearDown() override { tablebases::close(); }
};

// The word "moves" is written only when a move follows it, and the line break lets the caller
// append a "go" directly.
std::string positionCommand(const std::string& fen, const std::vector<std::string>& moves) {
    std::string command = "position fen " + fen;
    if (!moves.empty()) command += " moves";
    for (const std::string& move : moves) command += " " + move;
    return command + "\n";
}

// Tarn plays the winning side by the tables, the tables the losing one: every move of
// Tarn's brings the mate one move nearer, and the game ends in mate.
TEST_F(UciTablebases, EndingsArePlayedPerfectly) {
    for (const std::string fen :
         {"8/8/8/8/8/2k5/8/K6R w - - 0 1", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1",
          "8/8/8/3k4/8/8/8/KQ6 w - - 0 1"}) {
        SCOPED_TRACE(fen);
        const auto board = test::boardFromFen(fen);
        // The test opens the tables for itself here, to learn the true distance to mate before
        // Tarn is asked.
        ASSERT_TRUE(tablebases::open(TABLES, 8).opened());
        const auto start = tablebases::probeDtm(*board);
        ASSERT_TRUE(start && start->wdl == tablebases::Wdl::WIN);
        // Each exchange below starts a new engine, so the whole game so far is sent again from the
        // FEN every time.
        std::vector<std::string> moves;
        int plies = start->pliesToMate;
        while (plies > 0) {
            const auto lines = uciExchange("setoption name GaviotaTbPath value " + TABLES + "\n" +
                                           positionCommand(fen, moves) + "go depth 4\n");
            const auto infos = linesStarting(lines, "info depth");
            ASSERT_FALSE(infos.empty());
            // The winner makes the first and last of the remaining plies, so 5 plies are (5 + 1) /
            // 2 = 3 moves. The space after the number keeps "mate 1" from matching "mate 12".
            EXPECT_NE(infos.back().find(" score mate " + std::to_string((plies + 1) / 2) + " "),
                      std::string::npos)
                << infos.back();
            EXPECT_GT(test::valueAfter(infos.back(), "tbhits"), 0) << infos.back();
            const Move played = parseUciMove(*board, bestMove(lines));
            ASSERT_FALSE(played.isEmpty()) << bestMove(lines);
            board->makeMove(played);
            moves.push_back(uciMoveText(played));
            // The exchange ran in this process and set the same tables through its option, so they
            // are opened again before the test probes them.
            ASSERT_TRUE(tablebases::open(TABLES, 8).opened());
            const auto after = tablebases::probeDtm(*board);
            ASSERT_TRUE(after);
            EXPECT_EQ(after->pliesToMate, plies - 1);
            // The mated side has no reply to look up, so the game must stop before the probe for
            // one.
            if (after->pliesToMate == 0) break;
            const auto reply = tablebases::bestMove(*board);
            ASSERT_TRUE(reply);
            board->makeMove(*reply);
            moves.push_back(uciMoveText(*reply));
            // Tarn's move and the reply take one ply each: from 5, the probe after Tarn's move
            // must give 4, and the next round expects 3.
            plies -= 2;
        }
        // The loser is to move here. An empty move list alone would also fit stalemate; the
        // attacked king makes it mate.
        const int side = board->sideToMove;
        EXPECT_TRUE(board->generateMoves().empty());
        EXPECT_TRUE(board->isAttacked(board->kingSquare[side], side));
    }
}

// A folder without tables is refused and changes nothing; an empty value closes them,
// and the info lines lose their tbhits.
TEST_F(UciTablebases, FolderRefusedOrClosed) {
    // Two refusals are expected: the folder does not exist, and 0 lies below the cache option's
    // minimum of 1.
    const auto refused = uciExchange(
        "setoption name GaviotaTbPath value /no/such/folder\n"
        "setoption name GaviotaTbCache value 0\n");
    ASSERT_EQ(linesStarting(refused, "info string").size(), 2u);
    EXPECT_NE(refused[0].find("GaviotaTbPath"), std::string::npos);
    EXPECT_EQ(tablebases::largestPieces(), 0);
    // The first option opens the tables and the second, with nothing after "value", closes them,
    // before a search of an ending they cover.
    const auto closed = uciExchange("setoption name GaviotaTbPath value " + TABLES +
                                    "\nsetoption name GaviotaTbPath value\n"
                                    "position fen 8/8/8/8/8/2k5/8/K6R w - - 0 1\ngo depth 3\n");
    EXPECT_EQ(tablebases::largestPieces(), 0);
    for (const std::string& info : linesStarting(closed, "info depth"))
        EXPECT_EQ(info.find("tbhits"), std::string::npos) << info;
}

// A damaged table (zeros, as a pre-allocated download leaves it) is named in one
// info string and left out; the search in its ending goes on without it.
TEST_F(UciTablebases, ADamagedTableIsNamedAndLeftOut) {
    char pattern[] = "/tmp/tarn-uci-tables-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(TABLES))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    const auto size = std::filesystem::file_size(folder / "kqk.gtb.cp4");
    std::ofstream(folder / "kqk.gtb.cp4", std::ios::trunc) << std::string(size, '\0');
    const auto lines = uciExchange("setoption name GaviotaTbPath value " + folder.string() +
                                   "\nposition fen 8/8/3k4/8/8/8/8/KQ6 w - - 0 1\ngo depth 4\n");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(linesStarting(lines, "info string"),
              std::vector<std::string>{
                  "info string GaviotaTbPath: a damaged table left out: kqk.gtb.cp4"});
    EXPECT_EQ(tablebases::largestPieces(), 3);
    EXPECT_FALSE(bestMove(lines).empty());
}

// At a root the tables hold, each of several lines (and searchmoves) gets the tables'
// whole line, best first, and bestmove its ponder move; one iteration says it all.
TEST_F(UciTablebases, EveryLineAtATableRootIsWhole) {
    const auto lines = uciExchange("setoption name GaviotaTbPath value " + TABLES +
                                   "\nsetoption name MultiPV value 3\n"
                                   "position fen 8/8/3k4/8/8/8/8/KQ6 w - - 0 1\ngo depth 9\n");
    const auto infos = linesStarting(lines, "info depth");
    ASSERT_EQ(infos.size(), 3u);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        EXPECT_TRUE(infos[i].starts_with("info depth 1 seldepth 0 multipv " +
                                         std::to_string(i + 1) + " score mate 9 "))
            << infos[i];
        const std::size_t pv = infos[i].find(" pv ");
        ASSERT_NE(pv, std::string::npos);
        // Mate in 9 is 17 plies: the line runs to the mate.
        EXPECT_EQ(splitWords(std::string_view(infos[i]).substr(pv + 4)).size(), 17u) << infos[i];
    }
    const std::string first = infos[0].substr(infos[0].find(" pv ") + 4, 9);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "bestmove " + first.substr(0, 4) + " ponder " + first.substr(5, 4)),
              lines.end());

    const auto chosen = uciExchange("setoption name GaviotaTbPath value " + TABLES +
                                    "\nposition fen 8/8/3k4/8/8/8/8/KQ6 w - - 0 1\n"
                                    "go depth 9 searchmoves a1a2\n");
    EXPECT_EQ(bestMove(chosen), "a1a2");
    ASSERT_EQ(linesStarting(chosen, "info depth").size(), 1u);
    EXPECT_NE(linesStarting(chosen, "info depth")[0].find(" pv a1a2 d6"), std::string::npos);
}

}  // namespace
}  // namespace tarn
