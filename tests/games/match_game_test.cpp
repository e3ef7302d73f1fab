/*
 * Plays short games through playToolGame and checks which search moves for which side, how clocks
 * end a game, and that a game depends on its own settings and seed. The two players differ only in
 * their search, so a difference in the moves can be traced to it. Time comes from a stepping timer
 * instead of the real clock, which makes flag falls exact. One timed game is also written as a
 * record and read back.
 */
#include "games/match_game.h"

#include <sstream>

#include "board/random.h"
#include "games/game_record.h"
#include "games/pgn.h"

#include <gtest/gtest.h>

#include "support/process_history.h"
#include "support/tuning_fixture.h"

namespace tarn::test {
namespace {

const MatchPlayer classic{{}, SearchKind::CLASSIC};
const MatchPlayer modern{{}, SearchKind::MODERN};

// Depth and seed are fixed so that a game is short and repeatable; tests that need a clock add it
// to the result.
GameSettings atDepth(int depth) {
    GameSettings settings;
    settings.depth = depth;
    settings.seed = 11;
    return settings;
}

TEST(MatchGameTest, EachSidePlaysItsOwnSearch) {
    const GameStart start = randomStart(3, 4);
    const GameSettings settings = atDepth(2);
    // The two games of a search against itself are the references. All four games share one start
    // and one set of settings, so their moves can be compared directly.
    const PlayedGame classicGame = playToolGame(classic, classic, start, settings);
    const PlayedGame modernGame = playToolGame(modern, modern, start, settings);
    const PlayedGame modernWhite = playToolGame(modern, classic, start, settings);
    const PlayedGame modernBlack = playToolGame(classic, modern, start, settings);
    ASSERT_FALSE(classicGame.moves.empty());
    ASSERT_FALSE(modernGame.moves.empty());
    // The searches differ here from the first move on, so White's first move says whose it is.
    ASSERT_NE(classicGame.moves[0], modernGame.moves[0]);
    EXPECT_EQ(modernWhite.moves[0], modernGame.moves[0]);
    EXPECT_EQ(modernBlack.moves[0], classicGame.moves[0]);
    // White's search is the same in both games compared here, so a difference in the moves shows
    // that Black used the other search.
    EXPECT_NE(modernWhite.moves, modernGame.moves);
    EXPECT_NE(modernBlack.moves, classicGame.moves);
}

// Every reading of the game's clock is `step` milliseconds after the one before.
Clock steppingTimer(std::int64_t step) {
    // The count lives inside the lambda, which is why it is mutable. The first reading is already
    // one step: steppingTimer(100) gives 100, 200, 300.
    return [now = std::int64_t{0}, step]() mutable { return now += step; };
}

TEST(MatchGameTest, ClocksLoseTheTimeSpentAndGainTheIncrementUntilOneRunsOut) {
    GameSettings settings = atDepth(1);
    settings.clock = TimeControl{500, 50};
    // Each move takes 100 ms: a side keeps 450, 400 ... 50 and flags on its tenth move.
    settings.timer = steppingTimer(100);
    const PlayedGame game = playToolGame(classic, modern, {}, settings);
    std::vector<std::int64_t> expected;
    // The first move leaves 500 - 100 + 50 = 450, and each later one costs a net 50. Nine values
    // down to 50, entered once for each side, make 18 clocks. The tenth move would need 100 ms
    // with 50 left.
    for (std::int64_t left = 450; left > 0; left -= 50) expected.insert(expected.end(), 2, left);
    EXPECT_EQ(game.clocksMs, expected);
    EXPECT_EQ(game.moves.size(), expected.size());
    // White moves first and so reaches its tenth move first, which makes White the side that
    // flags.
    EXPECT_EQ(game.result, "0-1");
    EXPECT_EQ(game.termination, "time forfeit");

    // The record keeps each clock after its move, and readers pass over them.
    const std::string text = gameRecordText({.event = "E"}, {}, game);
    EXPECT_NE(text.find("1. "), std::string::npos);
    EXPECT_NE(text.find(" {[%clk 0:00:00.450]} "), std::string::npos) << text;
    EXPECT_NE(text.find(" {[%clk 0:00:00.050]} {time forfeit} 0-1\n"), std::string::npos) << text;
    std::istringstream in(text);
    PgnReader reader(in);
    PgnGame read;
    ASSERT_TRUE(reader.next(read));
    EXPECT_EQ(read.moves, game.moves);
    EXPECT_EQ(read.result, "0-1");
}

TEST(MatchGameTest, RunningOutOfTimeAgainstALoneKingDraws) {
    // The material of the side that did not flag decides. In the first row White runs out of time
    // while owning a queen, but Black has only a king and cannot win, so the game is drawn.
    const struct {
        const char* fen;
        const char* result;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/QK6 w - - 0 1", "1/2-1/2"},
        {"q3k3/8/8/8/8/8/8/4K3 w - - 0 1", "0-1"},
        {"4k2r/8/8/8/8/8/8/4K3 b - - 0 1", "1/2-1/2"},
        {"4k3/8/8/8/8/8/8/4K2R b - - 0 1", "1-0"},
    };
    GameSettings settings = atDepth(1);
    // A move costs 100 ms and only 50 are there, so the side to move flags before its first move
    // is recorded. The large increment does not help, because it is gained only by completing a
    // move.
    settings.clock = TimeControl{50, 1000};
    settings.timer = steppingTimer(100);
    for (const auto& c : cases) {
        const PlayedGame game = playToolGame(modern, classic, {c.fen, {}}, settings);
        EXPECT_EQ(game.result, c.result) << c.fen;
        EXPECT_EQ(game.termination, "time forfeit") << c.fen;
        EXPECT_TRUE(game.moves.empty()) << c.fen;
        EXPECT_TRUE(game.clocksMs.empty()) << c.fen;
    }
}

TEST(MatchGameTest, BothEnginesDrawTheirKeysFromTheGamesSeed) {
    seedRandom(5);
    const Board reference;
    // Building the reference board used up draws, so the generator is seeded again to learn the
    // first number after the seed.
    seedRandom(5);
    const int firstDraw = nextRandom();
    for (const std::uint32_t before : {1u, 31337u}) {
        seedRandom(before);
        GameEngines game;
        ASSERT_EQ(game.setUp(classic, modern, {}, 5), std::nullopt);
        // Both engines must match the reference, so the second board cannot simply go on from
        // where the first left the generator.
        for (const auto& engine : game.engines) {
            EXPECT_EQ(engine->board->key, reference.key);
            EXPECT_EQ(engine->board->whiteToMoveKey, reference.whiteToMoveKey);
        }
        // The game's own draws start from the seed too.
        EXPECT_EQ(nextRandom(), firstDraw);
    }
}

TEST(MatchGameTest, GamesAtAFixedNodeCountRepeatWhateverRanBefore) {
    GameSettings settings;
    settings.depth = 60;
    settings.nodes = 1500;
    settings.seed = 8;
    const GameStart start = randomStart(9, 6);
    for (const auto& [white, black] : {std::pair{classic, modern}, std::pair{modern, classic}}) {
        const PlayedGame first = playToolGame(white, black, start, settings);
        EXPECT_GT(first.moves.size(), 10u);
        // Between the runs the generator is put in another state and teachProcessHistory is
        // called. The second game can only match if its setup does not lean on what happened
        // earlier in the process.
        seedRandom(4242);
        teachProcessHistory();
        const PlayedGame second = playToolGame(white, black, start, settings);
        EXPECT_EQ(second.moves, first.moves);
        EXPECT_EQ(second.result, first.result);
    }
}

}  // namespace
}  // namespace tarn::test
