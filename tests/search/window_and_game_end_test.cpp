#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "board/fen.h"
#include "search/aspiration.h"
#include "search/game_end.h"
#include "search/game_state.h"
#include "support/test_support.h"

namespace tarn::test {
namespace {

struct WindowStep {
    int score;
    int depth;
    bool inside;
    int alpha;  // the window of the next search
    int beta;
};

void expectWindows(std::initializer_list<WindowStep> steps) {
    AspirationWindow window;
    EXPECT_EQ(window.searchAlpha(), -10000);
    EXPECT_EQ(window.searchBeta(), 10000);
    for (const WindowStep& s : steps) {
        EXPECT_EQ(window.accept(s.score, s.depth), s.inside) << s.score;
        EXPECT_EQ(window.searchAlpha(), s.alpha) << s.score;
        EXPECT_EQ(window.searchBeta(), s.beta) << s.score;
    }
}

TEST(AspirationWindow, NarrowsWidensAndOpensFullyAfterTwoFailsEachWay) {
    expectWindows({
        {20, 1, true, -80, 120},
        {-100, 2, false, -10000, -99},
        {-50, 2, false, -51, 10000},
        {-60, 2, false, -10000, -59},
        {0, 2, false, -10000, 10000},   // two of each: the full window
        {-5, 2, true, -10000, 10000},   // a full-window score is exact: the depth is done
        {-30, 3, true, -10000, 10000},  // and the window stays open to the end of the think
    });
}

// The scores of a think that alternated for ever: a fail low at depth 2 came first,
// so the third fail low arrived before the second fail high.
TEST(AspirationWindow, OpensFullyWhenOneWayFailedMoreThanTwice) {
    expectWindows({
        {85, 1, true, -15, 185},
        {-15, 2, false, -10000, -14},
        {-90, 2, true, -190, 10},
        {-190, 3, false, -10000, -189},
        {-189, 3, false, -190, 10000},
        {-190, 3, false, -10000, -189},
        {-189, 3, false, -10000, 10000},
        {-190, 3, true, -10000, 10000},
    });
}

TEST(AspirationWindow, WidthsByDepthAndTheLastOneBeyond) {
    const int widths[][2] = {{1, 100}, {3, 66},  {4, 50},  {6, 33},
                             {7, 20},  {23, 20}, {24, 20}, {99, 20}};
    for (const auto& [depth, width] : widths) EXPECT_EQ(aspirationWidth(depth), width) << depth;
}

// Mates are announced from the board: 10000 only for a move that mates, -10000
// only for a side with no legal move; otherwise they read like any mate score.
TEST(GameEnd, CodesByScoreMoveAndSideToMove) {
    constexpr const char* BARE_BLACK = "4k3/8/8/8/8/8/8/4K3 b - - 0 1";
    constexpr const char* BARE_WHITE = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    constexpr const char* ROOK_TO_MATE = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";
    constexpr const char* BLACK_ESCAPES = "7k/8/6K1/8/8/8/8/R7 b - - 1 1";
    struct Case {
        const char* fen;
        const char* move;  // "" for the empty move
        int score;
        int code;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "", -10000, BLACK_MATES},
        {"r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "", -10000,
         WHITE_MATES},
        {BLACK_ESCAPES, "h8g8", -10000, BLACK_RESIGNS},
        {BLACK_ESCAPES, "", -10000, BLACK_RESIGNS},
        {ROOK_TO_MATE, "a1a8", 10000, WHITE_MATES},
        {"r7/8/8/8/8/6k1/8/7K b - - 0 1", "a8a1", 10000, BLACK_MATES},
        {ROOK_TO_MATE, "a1a7", 10000, GAME_GOES_ON},
        {BARE_BLACK, "e8d8", -9998, BLACK_RESIGNS},
        {BARE_WHITE, "e1d1", -9000, WHITE_RESIGNS},
        {BARE_WHITE, "e1d1", -8999, GAME_GOES_ON},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", 0, STALEMATE},
        {BARE_BLACK, "e8d8", 0, GAME_GOES_ON},
        {BARE_WHITE, "e1d1", 9500, GAME_GOES_ON},
    };
    for (const Case& c : cases) {
        const auto board = boardFromFen(c.fen);
        Move result;
        if (*c.move != '\0') result = findMove(board->generateMoves(), c.move);
        result.score = static_cast<std::int16_t>(c.score);
        EXPECT_EQ(gameStateAfter(*board, result), c.code) << c.fen << " " << c.move;
    }
}

TEST(GameEnd, ThirdOccurrenceOfThePositionBeforeTheLastPlyIsADraw) {
    const char* shuffle = "g1f3 g8f6 f3g1 f6g8 ";
    struct Case {
        int shuffles;
        int count;
        int code;
    };
    const Case cases[] = {{0, 0, GAME_GOES_ON}, {2, 2, GAME_GOES_ON}, {3, 3, DRAW_BY_REPETITION}};
    for (const Case& c : cases) {
        const auto board = boardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int i = 0; i < c.shuffles; ++i) {
            std::istringstream words(shuffle);
            for (std::string word; words >> word;)
                board->makeMove(findMove(board->generateMoves(), word));
        }
        EXPECT_EQ(repetitionCount(*board), c.count) << c.shuffles;
        Move result = board->generateMoves()[0];
        result.score = 15;
        EXPECT_EQ(gameStateAfter(*board, result), c.code) << c.shuffles;
    }
}

// The board after the moves of a line, written in coordinates.
std::unique_ptr<Board> after(std::string_view fen, const std::string& moves) {
    auto board = boardFromFen(fen);
    std::istringstream in(moves);
    for (std::string text; in >> text;) board->makeMove(findMove(board->generateMoves(), text));
    return board;
}

TEST(ClaimsTest, ThreefoldRepetitionOfThePositionOnTheBoard) {
    const std::string shuffle = "g1f3 g8f6 f3g1 f6g8 ";
    const struct {
        std::string moves;
        bool threefold;
    } cases[] = {
        {"", false},
        {shuffle, false},                     // the start twice
        {shuffle + shuffle, true},            // the start three times
        {shuffle + shuffle + "e2e4", false},  // a new position after the third
        {shuffle + shuffle + "g1f3", true},   // Nf3 stands there a third time
        {shuffle + "g1f3 g8f6 f3g1 f6g8 g1f3 b8c6", false},
        {"e2e4 e7e5 " + shuffle + "g1f3 g8f6 f3g1", false},  // side to move differs
    };
    for (const auto& c : cases)
        EXPECT_EQ(isThreefoldRepetition(*after(START_FEN, c.moves)), c.threefold) << c.moves;
}

}  // namespace
}  // namespace tarn::test
