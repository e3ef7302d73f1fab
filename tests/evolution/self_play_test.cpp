/*
 * Checks a single game between two engines, from the position it starts on to the record written
 * about it. toolAt prepares both engines, playGame returns the moves and the result, and outcomeOf
 * and consoleRecordText turn these into a winner and a text. Results speak of White and Black
 * while wins are counted by engine, so who had White has to be passed along with the result. The
 * last test replays a written record on a board of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "board/notation.h"
#include "evolution/engine_pair.h"
#include "evolution/tool_fixture.h"
#include "games/calendar_time.h"
#include "games/console_record.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

class SelfPlayTest : public ToolTest {
  protected:
    // Two default engines in a new game, both boards set to the position.
    EnginePair toolAt(std::string_view fen, int depthLimit) {
        ToolOptions settings = options();
        settings.depthLimit = depthLimit;
        EnginePair tool(settings);
        tool.engine1 = createEngine();
        tool.engine2 = createEngine();
        // Each engine keeps its own board, so both need the position. It is set after newGame, so
        // that nothing done there can replace it.
        for (Engine* engine : {tool.engine1.get(), tool.engine2.get()}) {
            newGame(*engine, true);
            setUp(*engine->board, fen);
        }
        return tool;
    }
};

TEST_F(SelfPlayTest, RecordHasEightTagsAndEndsItsMovesWithTheResult) {
    const std::string header =
        "[Event \"Tarnis Test\"]\n[Site \"Home\"]\n[Date \"2007.05.21\"]\n[Round \"3\"]\n"
        "[White \"Member 3\"]\n[Black \"Member 9\"]\n[Result \"1-0\"]\n[Time \"13:45:09\"]\n\n";
    // The Date and Time tags expected above are this fixed moment in local time.
    const std::tm started = localTime(FIXED_TIME);
    PlayedGame game{{"h5f7"}, "1-0", "resigns", {}};
    // No ending comment and no line end: the logs put their separators between records.
    EXPECT_EQ(consoleRecordText(started, 3, "Member 3", "Member 9", game), header + "1. h5f7 1-0");
    // A game over before its first move still has its result.
    game.moves.clear();
    // Without moves the result follows the blank line directly, with neither a move number nor a
    // space before it.
    EXPECT_EQ(consoleRecordText(started, 3, "Member 3", "Member 9", game), header + "1-0");
}

TEST_F(SelfPlayTest, ResultsTellEngineOnesOutcome) {
    // "0-1" is a win for Black, so it goes to engine 1 when engine1White is false and to engine 2
    // when it is true. An empty result counts as unfinished, just like "*".
    const struct {
        const char* result;
        bool engine1White;
        GameOutcome outcome;
    } cases[] = {
        {"1-0", true, GameOutcome::ENGINE1_WON}, {"0-1", false, GameOutcome::ENGINE1_WON},
        {"0-1", true, GameOutcome::ENGINE2_WON}, {"1-0", false, GameOutcome::ENGINE2_WON},
        {"1/2-1/2", false, GameOutcome::DRAW},   {"*", true, GameOutcome::UNFINISHED},
        {"", true, GameOutcome::UNFINISHED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf(c.result, c.engine1White), c.outcome) << c.result;
}

TEST_F(SelfPlayTest, EndedPositionsCreditTheRightEngine) {
    struct Case {
        const char* fen;
        bool engine1White;
        GameOutcome outcome;
        std::vector<std::string> moves;
        const char* dots;
    };
    // White is to move and already mated by the queen on h4, so the game ends with no move and no
    // dot, and whoever has White loses.
    const char* whiteMated = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    // The king on h1 is not in check, but the queen on f2 covers g1, g2 and h2.
    const char* whiteStalemated = "8/8/8/8/8/5k2/5q2/7K w - - 0 1";
    // The queen takes on f7, guarded by the bishop on c4, which is mate. That one White move
    // prints the one dot.
    const char* whiteMatesInOne =
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";
    for (const Case& c : {Case{whiteMated, true, GameOutcome::ENGINE2_WON, {}, ""},
                          Case{whiteMated, false, GameOutcome::ENGINE1_WON, {}, ""},
                          Case{whiteStalemated, true, GameOutcome::DRAW, {}, ""},
                          Case{whiteMatesInOne, true, GameOutcome::ENGINE1_WON, {"h5f7"}, "."},
                          Case{whiteMatesInOne, false, GameOutcome::ENGINE2_WON, {"h5f7"}, "."}}) {
        console.str("");
        EnginePair tool = toolAt(c.fen, 3);
        const PlayedGame game = tool.playGame(c.engine1White, 100000);
        EXPECT_EQ(outcomeOf(game.result, c.engine1White), c.outcome) << c.fen;
        EXPECT_EQ(game.moves, c.moves) << c.fen;
        EXPECT_EQ(console.str(), c.dots);
        // The tool is new for each case, so the counters show this game alone; a draw raises
        // neither.
        EXPECT_EQ(tool.engine1Wins, c.outcome == GameOutcome::ENGINE1_WON ? 1 : 0);
        EXPECT_EQ(tool.engine2Wins, c.outcome == GameOutcome::ENGINE2_WON ? 1 : 0);
    }
}

TEST_F(SelfPlayTest, GameRecordNumbersFourMovesALineWithoutResult) {
    EnginePair tool = toolAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1);
    const PlayedGame game = tool.playGame(true, 100000);
    const GameOutcome outcome = outcomeOf(game.result, true);
    const std::string record = consoleRecordText(localTime(FIXED_TIME), 1, "A", "B", game);
    // The move text, without the result that ends the record's last line.
    ASSERT_TRUE(record.ends_with(' ' + game.result)) << record;
    // Skips the blank line that separates the tags from the moves.
    const std::size_t body = record.find("\n\n") + 2;
    // Only the result is cut off, not the space before it: "1. e2e4 e7e5 1-0" leaves "1. e2e4 e7e5
    // ". That is why the last line, like the others, must end in a space below.
    const std::string text = record.substr(body, record.size() - game.result.size() - body);
    ASSERT_FALSE(text.empty());

    // Replay the record on a fresh board: every move legal, numbered from 1.
    Board board;
    // Digits and a point; no std::regex, which g++ 12 cannot build warning-free under ASan.
    const auto isNumber = [](const std::string& word) {
        // "12." is a number, while "e2e4" and a lone "." are not. The lambda takes unsigned char
        // because isdigit is undefined for negative values.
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
                // A number may only stand before a White move, that is after an even count of
                // plies.
                ASSERT_EQ(plies % 2, 0) << word;
                // The count runs on from line to line and does not start again at 1.
                EXPECT_EQ(word, std::to_string(++whiteMoves) + ".");
                ++numbersOnLine;
                continue;
            }
            ASSERT_TRUE(board.sideToMove == WHITE ? numbersOnLine > 0 : true);
            // The word is looked up among the moves of the current position, so the board must
            // advance with every move before the next word is read.
            board.makeMove(findMove(board.generateMoves(), word));
            ++plies;
            ++movesOnLine;
        }
        // Only the last line may be short. A game of 21 plies has 11 White moves, which makes
        // lines of 4, 4 and 3 numbers, the last with 5 moves.
        if (n + 1 < lines.size()) {
            EXPECT_EQ(numbersOnLine, 4) << line;
            EXPECT_EQ(movesOnLine, 8) << line;
        } else {
            EXPECT_LE(numbersOnLine, 4);
            EXPECT_GE(numbersOnLine, 1);
        }
    }
    EXPECT_EQ(console.str(), std::string(static_cast<std::size_t>(whiteMoves), '.'));
    // Every move has to be made on both engines' boards, whichever engine chose it.
    EXPECT_EQ(tool.engine1->board->undoCount, plies);
    EXPECT_EQ(tool.engine2->board->undoCount, plies);
    EXPECT_LE(plies, 240);
    // A game is left unfinished only at the limit of 240 plies, 120 moves for each side.
    if (outcome == GameOutcome::UNFINISHED) {
        EXPECT_EQ(plies, 240);
    }
    EXPECT_EQ(tool.engine1Wins + tool.engine2Wins,
              outcome == GameOutcome::ENGINE1_WON || outcome == GameOutcome::ENGINE2_WON ? 1 : 0);
}

}  // namespace
}  // namespace tarn::test
