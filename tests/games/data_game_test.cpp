/*
 * Follows positions from a played game to the labelled records kept from it. The first tests take
 * single boards: a FEN becomes a board, and the filter or the halfmove count is asked about it.
 * The later ones run playDataGame from a GameStart and unpack each kept position onto a board
 * again, so that its score, result and order can be compared with the game it came from.
 */
#include "games/data_game.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "board/fen.h"
#include "games/game_record.h"
#include "search/scores.h"
#include "support/test_support.h"

namespace tarn {
namespace {

TEST(DataGame, OnlyQuietMovesOutOfCheckWithoutMateScoresAreKept) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
        bool kept;
    };
    // The mate bound is exclusive: the same king move is kept at MATE_BOUND - 1 and dropped at
    // -MATE_BOUND. The last row is an en passant capture, which lands on an empty square, so
    // looking at the target square alone would miss it.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/p1p5/R3K3 w - - 0 1", "e1f2", 35, true},
        {"4k3/8/8/8/8/8/p1p5/R3K3 w - - 0 1", "a1a2", 35, false},           // a capture
        {"4k3/8/8/8/8/8/p1p5/R3K3 w - - 0 1", "e1f2", -MATE_BOUND, false},  // a mate score
        {"4k3/8/8/8/8/8/p1p5/R3K3 w - - 0 1", "e1f2", MATE_BOUND - 1, true},
        {"4k3/8/8/8/8/8/p1p5/R3K3 b - - 0 1", "c2c1Q", 0, false},  // a promotion
        {"4k3/8/8/8/8/8/p1p5/R3K3 b - - 0 1", "e8f7", -20, true},
        {"4k3/8/8/8/8/8/8/R3K2r w - - 0 1", "e1e2", 0, false},  // in check
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "d4e3", 0, false},
    };
    for (const Case& c : cases) {
        const auto board = test::boardFromFen(c.fen);
        const Move move = test::findMove(board->generateMoves(), c.move);
        EXPECT_EQ(keepsPosition(*board, move, c.score), c.kept) << c.fen << " " << c.move;
    }
}

TEST(DataGame, TheHalfmoveClockCountsBackToTheLastPawnMoveOrCapture) {
    EXPECT_EQ(halfmoveClockOf(*test::boardAfter(START_FEN, "g1f3 g8f6 f3g1 f6g8")), 4);
    EXPECT_EQ(halfmoveClockOf(*test::boardAfter(START_FEN, "e2e4 g8f6 b1c3")), 2);
    // Both e4d5 and d8d5 capture; the count restarts at the later one, leaving only g1f3.
    EXPECT_EQ(halfmoveClockOf(*test::boardAfter(START_FEN, "e2e4 d7d5 e4d5 d8d5 g1f3")), 1);
    // A FEN start counts from the FEN's position.
    Board board;
    ASSERT_EQ(setUpStart(board, {"4k3/8/8/8/8/8/8/R3K3 w - - 30 40", {"a1a2", "e8e7"}}),
              std::nullopt);
    // The FEN's own clock of 30 is not added: two moves give 2, not 32.
    EXPECT_EQ(halfmoveClockOf(board), 2);
}

TEST(DataGame, APlayedGameKeepsLabelledPositionsAndRepeats) {
    const MatchPlayer player{{}, SearchKind::MODERN};
    GameSettings settings;
    settings.depth = 60;
    settings.nodes = 300;
    settings.seed = 11;
    const GameStart start = randomStart(11, 8);
    const DataGame game = playDataGame(player, start, settings);
    // The labels checked below come from the result, so an unfinished game would prove nothing.
    ASSERT_NE(game.played.result, "*");
    ASSERT_FALSE(game.positions.empty());
    EXPECT_LT(game.positions.size(), game.played.moves.size());
    const auto result = game.played.result == "1-0"   ? GameResult::WHITE_WON
                        : game.played.result == "0-1" ? GameResult::BLACK_WON
                                                      : GameResult::DRAW;
    Board board;
    // Twice the move number plus the side to move numbers the plies in rising order. After 8
    // random plies White is to move in move 5, giving 10; the ply before gives 9, hence the bound
    // of 8 + 1.
    int previousMove = 0;
    for (const PackedPosition& position : game.positions) {
        ASSERT_EQ(unpackPosition(position, board), std::nullopt) << fenOfPacked(position);
        EXPECT_FALSE(board.isAttacked(board.kingSquare[board.sideToMove], board.sideToMove))
            << fenOfPacked(position);
        EXPECT_LT(std::abs(position.score), MATE_BOUND);
        EXPECT_EQ(position.result, static_cast<std::uint8_t>(result));
        // Past the random plies, in the order played.
        EXPECT_GT(position.fullmoveNumber * 2 + position.sideToMove, 8 + 1);
        EXPECT_GE(position.fullmoveNumber * 2 + position.sideToMove, previousMove);
        previousMove = position.fullmoveNumber * 2 + position.sideToMove;
    }
    // The same player, start and seed must give the same positions again.
    EXPECT_EQ(playDataGame(player, start, settings).positions, game.positions);
}

TEST(DataGame, AStartThatIsNoPositionKeepsNothing) {
    GameSettings settings;
    settings.nodes = 100;
    const DataGame game =
        playDataGame({{}, SearchKind::MODERN}, {"8/8/8/8/8/8/8/8 w - - 0 1", {}}, settings);
    EXPECT_EQ(game.played.result, "*");
    EXPECT_TRUE(game.positions.empty());
}

}  // namespace
}  // namespace tarn
