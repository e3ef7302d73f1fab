/*
 * Plays games between two engines inside the tool and checks the outcome, the win counters, the
 * move text and the console dots. toolAt prepares a tool whose engines stand on the same position,
 * and playGame then runs from there. The header and record tests need no game and compare whole
 * strings for a fixed time. The full game is verified by replaying its text on a separate board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "board/notation.h"
#include "support/test_support.h"
#include "tuning/calendar_time.h"
#include "tuning/pgn_header.h"
#include "tuning/test_and_tune.h"
#include "tuning_fixture.h"

namespace tarn::test {
namespace {

class SelfPlayTest : public TuningTest {
  protected:
    // Two default engines in a new game, both boards set to the position.
    TestAndTune toolAt(std::string_view fen, int depthLimit) {
        ToolOptions settings = options();
        settings.depthLimit = depthLimit;
        TestAndTune tool(settings);
        tool.engine1 = createEngine();
        tool.engine2 = createEngine();
        // Each engine keeps its own board, so both must be given the position or they would play
        // different games.
        for (Engine* engine : {tool.engine1.get(), tool.engine2.get()}) {
            newGame(*engine, true);
            setUp(*engine->board, fen);
        }
        return tool;
    }
};

TEST_F(SelfPlayTest, GameHeaderHasEightTagsAndAnEmptyLine) {
    std::ostringstream pgn;
    writeGameHeader(pgn, localTime(FIXED_TIME), 3, "Engine 2", "Engine 1", "0-1");
    EXPECT_EQ(
        pgn.str(),
        "[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n[Round \"3\"]\n"
        "[White \"Engine 2\"]\n[Black \"Engine 1\"]\n[Result \"0-1\"]\n[Time \"13:45:09\"]\n\n");
}

TEST_F(SelfPlayTest, RecordEndsItsMovesWithTheResultFromWhitesSide) {
    // The result is written from White's side: a win of engine 1 playing Black is 0-1.
    const struct {
        GameOutcome outcome;
        bool engine1White;
        const char* result;
    } cases[] = {
        {GameOutcome::ENGINE1_WON, true, "1-0"}, {GameOutcome::ENGINE1_WON, false, "0-1"},
        {GameOutcome::ENGINE2_WON, true, "0-1"}, {GameOutcome::ENGINE2_WON, false, "1-0"},
        {GameOutcome::DRAW, false, "1/2-1/2"},   {GameOutcome::UNFINISHED, true, "*"},
    };
    for (const auto& c : cases) EXPECT_STREQ(pgnResult(c.outcome, c.engine1White), c.result);

    const std::string header =
        "[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n[Round \"1\"]\n"
        "[White \"Member 3\"]\n[Black \"Member 9\"]\n[Result \"1-0\"]\n[Time \"13:45:09\"]\n\n";
    const std::tm started = localTime(FIXED_TIME);
    EXPECT_EQ(gameRecord(started, 1, "Member 3", "Member 9", "1. h5f7 ", "1-0"),
              header + "1. h5f7 1-0");
    // A game over before its first move still has its marker.
    EXPECT_EQ(gameRecord(started, 1, "Member 3", "Member 9", "", "1-0"), header + "1-0");
}

TEST_F(SelfPlayTest, EndedPositionsCreditTheRightEngine) {
    struct Case {
        const char* fen;
        bool engine1White;
        GameOutcome outcome;
        const char* moves;
        const char* dots;
    };
    // White is to move and already mated, so no move is played and the record and the dots stay
    // empty. The winner is whichever engine has Black.
    const char* whiteMated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    const char* whiteStalemated = "8/8/8/8/8/5k2/5q2/7K w - - 0 1";
    const char* whiteMatesInOne =
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
    for (const Case& c :
         {Case{whiteMated, true, GameOutcome::ENGINE2_WON, "", ""},
          Case{whiteMated, false, GameOutcome::ENGINE1_WON, "", ""},
          Case{whiteStalemated, true, GameOutcome::DRAW, "", ""},
          Case{whiteMatesInOne, true, GameOutcome::ENGINE1_WON, "1. h5f7 ", "."},
          Case{whiteMatesInOne, false, GameOutcome::ENGINE2_WON, "1. h5f7 ", "."}}) {
        // The console is shared by the cases, and each compares its whole text.
        console.str("");
        TestAndTune tool = toolAt(c.fen, 3);
        std::ostringstream pgn;
        EXPECT_EQ(tool.playGame(c.engine1White, 100000, pgn), c.outcome) << c.fen;
        EXPECT_EQ(pgn.str(), c.moves) << c.fen;
        EXPECT_EQ(console.str(), c.dots);
        // Every case has a fresh tool, so the counters can only be 0 or 1.
        EXPECT_EQ(tool.engine1Wins, c.outcome == GameOutcome::ENGINE1_WON ? 1 : 0);
        EXPECT_EQ(tool.engine2Wins, c.outcome == GameOutcome::ENGINE2_WON ? 1 : 0);
    }
}

TEST_F(SelfPlayTest, GameRecordNumbersFourMovesALineWithoutResult) {
    TestAndTune tool = toolAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1);
    std::ostringstream pgn;
    const GameOutcome outcome = tool.playGame(true, 100000, pgn);
    const std::string text = pgn.str();
    ASSERT_FALSE(text.empty());
    // A line break comes only before a further move number, so even a full last line has none
    // after it.
    EXPECT_NE(text.back(), '\n');

    // Replay the record on a fresh board: every move legal, numbered from 1.
    Board board;
    // Digits and a point; no std::regex, which g++ 12 cannot build warning-free under ASan.
    const auto isNumber = [](const std::string& word) {
        // The size check comes first: it keeps back() off an empty word and rejects a lone point.
        return word.size() > 1 && word.back() == '.' &&
               std::all_of(word.begin(), word.end() - 1,
                           [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    const std::vector<std::string> lines = linesOf(text);
    int whiteMoves = 0, plies = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        ASSERT_EQ(line.back(), ' ') << line;
        std::istringstream words(line);
        int numbersOnLine = 0, movesOnLine = 0;
        for (std::string word; words >> word;) {
            if (isNumber(word)) {
                // A number may stand only before a White move, when an even number of plies has
                // been replayed.
                ASSERT_EQ(plies % 2, 0) << word;
                EXPECT_EQ(word, std::to_string(++whiteMoves) + ".");
                ++numbersOnLine;
                continue;
            }
            ASSERT_TRUE(board.sideToMove == WHITE ? numbersOnLine > 0 : true);
            // Making the move keeps the replay in step, so that the next word is looked up among
            // the moves of the right position.
            board.makeMove(findMove(board.generateMoves(), word));
            ++plies;
            ++movesOnLine;
        }
        // Every line but the last is full: 4 numbers and 8 moves. The last may hold 1 to 4 numbers
        // and may end on a White move.
        if (n + 1 < lines.size()) {
            EXPECT_EQ(numbersOnLine, 4) << line;
            EXPECT_EQ(movesOnLine, 8) << line;
        } else {
            EXPECT_LE(numbersOnLine, 4);
            EXPECT_GE(numbersOnLine, 1);
        }
    }
    // One dot is printed per White move, none for Black's.
    EXPECT_EQ(console.str(), std::string(static_cast<std::size_t>(whiteMoves), '.'));
    // Both boards must have received the moves of both sides, not just those of their own engine.
    EXPECT_EQ(tool.engine1->board->undoCount, plies);
    EXPECT_EQ(tool.engine2->board->undoCount, plies);
    EXPECT_LE(plies, 240);
    if (outcome == GameOutcome::UNFINISHED) {
        // A game is left unfinished only at the limit of 240 plies, 120 moves by each side.
        EXPECT_EQ(plies, 240);
    }
    // A draw or an unfinished game credits neither engine.
    EXPECT_EQ(tool.engine1Wins + tool.engine2Wins,
              outcome == GameOutcome::ENGINE1_WON || outcome == GameOutcome::ENGINE2_WON ? 1 : 0);
}

}  // namespace
}  // namespace tarn::test
