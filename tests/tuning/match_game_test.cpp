/*
 * Plays one random start four times, with each search against itself and then with the two mixed
 * both ways. Depth, seed and start are the same throughout, so a difference between two games can
 * only come from which search moved. The games of one search against itself serve as references
 * for the mixed ones.
 */
#include "tuning/match_game.h"

#include "tuning/game_record.h"

#include <gtest/gtest.h>

#include "tuning_fixture.h"

namespace tarn::test {
namespace {

constexpr MatchPlayer classic{{}, SearchKind::CLASSIC};
constexpr MatchPlayer modern{{}, SearchKind::MODERN};

GameSettings atDepth(int depth) {
    GameSettings settings;
    settings.depth = depth;
    settings.seed = 11;
    return settings;
}

TEST(MatchGameTest, EachSidePlaysItsOwnSearch) {
    const GameStart start = randomStart(3, 4);
    const GameSettings settings = atDepth(2);
    const PlayedGame classicGame = playMatchGame(classic, classic, start, settings);
    const PlayedGame modernGame = playMatchGame(modern, modern, start, settings);
    const PlayedGame modernWhite = playMatchGame(modern, classic, start, settings);
    const PlayedGame modernBlack = playMatchGame(classic, modern, start, settings);
    ASSERT_FALSE(classicGame.moves.empty());
    ASSERT_FALSE(modernGame.moves.empty());
    // The searches differ here from the first move on, so White's first move says whose it is.
    ASSERT_NE(classicGame.moves[0], modernGame.moves[0]);
    EXPECT_EQ(modernWhite.moves[0], modernGame.moves[0]);
    EXPECT_EQ(modernBlack.moves[0], classicGame.moves[0]);
    // The first move matches the reference, but the whole game must not: the other search has to
    // have answered for Black.
    EXPECT_NE(modernWhite.moves, modernGame.moves);
    EXPECT_NE(modernBlack.moves, classicGame.moves);
}

}  // namespace
}  // namespace tarn::test
