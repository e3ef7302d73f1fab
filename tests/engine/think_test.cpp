/*
 * Runs think from the root and checks what it leaves behind: the returned move, the engine's depth
 * and gameState, the search's ply and line, and the printed text. Fixture tests call position to
 * fix the board, history and chance, adjust the clock, post or hash table where the case needs it,
 * then call think. One engine and one output string last for a whole test, so a later think meets
 * what an earlier one left, and loops that read the text clear it first. The two plain tests build
 * engines of their own, to compare runs or parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "classic/search.h"
#include "eval/evaluation.h"
#include "search/hash_table.h"
#include "search_fixture.h"

namespace tarn::test {
namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* MIDDLEGAME =
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9";
// Fails low at depth 4 with seed 7.
constexpr const char* FAILS_LOW = "8/2k5/8/8/6p1/7p/5Kp1/8 b - - 3 59";
// Black is mated in a few moves whatever it does.
constexpr const char* BLACK_IS_LOST = "8/p5r1/2Q5/4pk2/P1N5/2q1B3/KP3R2/8 b - - 0 52";

using Think = SearchFixture;

// No search at all would read as stalemate in any position.
TEST_F(Think, DepthLimitBelowOneSearchesDepthOne) {
    for (const int depthLimit : {0, -3}) {
        // position leaves the output alone and lineDepths reads all of it, so without this the
        // second pass would see depths 1, 1.
        output.str("");
        position(START);
        const Move result = think(*engine, 5000, depthLimit);
        EXPECT_TRUE(isLegal(result)) << depthLimit;
        EXPECT_EQ(engine->depth, 1);
        EXPECT_EQ(engine->gameState, GAME_GOES_ON);
        EXPECT_EQ(lineDepths(), std::vector<int>{1});
    }
}

TEST_F(Think, OneLinePerIterationInsideTheWindow) {
    for (const int depthLimit : {1, 5}) {
        output.str("");
        position(START);
        const Move result = think(*engine, 5000, depthLimit);
        std::vector<int> expected;
        for (int d = 1; d <= depthLimit; ++d) expected.push_back(d);
        EXPECT_EQ(lineDepths(), expected);
        EXPECT_EQ(engine->depth, depthLimit);
        EXPECT_EQ(engine->gameState, GAME_GOES_ON);
        EXPECT_TRUE(isLegal(result));
    }
    // depth, score, hundredths (the clock stands still), nodes, then the line.
    const std::string last = lines().back();
    // rfind with start 0 can match at the front alone, so this is a prefix test. The output was
    // cleared before the pass with limit 5, so the last line is that of depth 5.
    EXPECT_EQ(last.rfind("5 ", 0), 0u) << last;
    // The spaces on both sides make the zero and the node count whole fields: a time of 10
    // hundredths would not match " 0 ".
    EXPECT_NE(last.find(" 0 " + std::to_string(engine->search->nodes) + " "), std::string::npos)
        << last;
}

TEST_F(Think, NoThinkingLinesWithoutPost) {
    position(START);
    engine->post = false;
    EXPECT_TRUE(isLegal(think(*engine, 5000, 3)));
    EXPECT_EQ(output.str(), "");
}

TEST_F(Think, FailLowSearchesTheSameDepthAgain) {
    position(FAILS_LOW);
    think(*engine, 5000, 5);
    // Depth 4 stands twice: its first search falls below the window and is repeated at the same
    // depth before 5 begins.
    EXPECT_EQ(lineDepths(), (std::vector<int>{1, 2, 3, 4, 4, 5}));
    const std::vector<std::string> text = lines();
    // The failed search has no line of its own.
    EXPECT_EQ(std::count(text[3].begin(), text[3].end(), ' '), 3) << text[3];
    EXPECT_EQ(engine->depth, 5);
}

// The limit is 8, yet one line of depth 1 is expected: a score of 10000 ends the deepening. The
// move given back also has to mate on the board for the state to be a mate and not a game that
// goes on.
TEST_F(Think, MateInOneIsFoundAtDepthOne) {
    struct Case {
        const char* fen;
        const char* move;
        GameState code;
    };
    const Case cases[] = {
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7",
         WHITE_MATES},
        {"rnb1k1nr/pppp1ppp/8/2b1p3/4P2q/2N5/PPPP1PPP/R1BQKBNR b KQkq - 3 3", "h4f2", BLACK_MATES},
    };
    for (const Case& c : cases) {
        output.str("");
        position(c.fen);
        const Move result = think(*engine, 5000, 8);
        EXPECT_EQ(moveToText(result), c.move);
        EXPECT_EQ(result.score, 10000);
        EXPECT_EQ(lineDepths(), std::vector<int>{1});
        EXPECT_EQ(engine->depth, 1);
        EXPECT_EQ(engine->gameState, c.code);
        EXPECT_EQ(resultText(engine->gameState),
                  c.code == WHITE_MATES ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
    }
}

// With no legal move the result is empty and its score tells the two endings apart: -10000 in
// check, 0 otherwise. The mate code names the other side, so white to move and mated gives
// BLACK_MATES.
TEST_F(Think, NoMoveAtTheRootIsMateOrStalemate) {
    struct Case {
        const char* fen;
        int score;
        GameState code;
    };
    const Case cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", -10000, BLACK_MATES},
        {"r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", -10000, WHITE_MATES},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, STALEMATE},
    };
    for (const Case& c : cases) {
        // A line of another position must not leak into the result.
        position(START);
        think(*engine, 5000, 2);
        position(c.fen);
        const Move result = think(*engine, 5000, 4);
        EXPECT_TRUE(result.isEmpty()) << c.fen;
        EXPECT_EQ(result.from, 0);
        EXPECT_EQ(result.score, c.score) << c.fen;
        EXPECT_EQ(engine->gameState, c.code) << c.fen;
    }
}

TEST_F(Think, ResignsWhenItsOwnMateIsSeen) {
    position(BLACK_IS_LOST);
    const Move result = think(*engine, 5000, 6);
    // Strictly between the bounds means a mate some plies away: -10000 would be a mate with no
    // distance left, and -9000 or above would not show that a mate was seen.
    EXPECT_LT(result.score, -9000);
    EXPECT_GT(result.score, -10000);
    EXPECT_EQ(engine->gameState, BLACK_RESIGNS);
    EXPECT_TRUE(isLegal(result));
    // The fixture's clock stands still, so stopping short of 6 comes from the mate score and not
    // from time.
    EXPECT_LT(engine->depth, 6);
}

TEST_F(Think, ThreefoldRepetitionEndsTheGameButTheRootIsNoRepetition) {
    struct Case {
        int shuffles;
        GameState code;
    };
    // The draw looks at the position before the last ply. Each shuffle has four plies, so after
    // three of them that position has stood after plies 3, 7 and 11, its third time. After one
    // shuffle the root itself has occurred before, and think must still search it and return a
    // move.
    for (const Case c : {Case{1, GAME_GOES_ON}, Case{3, DRAW_BY_REPETITION}}) {
        newGame(*engine, true);
        position(START);
        for (int i = 0; i < c.shuffles; ++i) play("g1f3 g8f6 f3g1 f6g8");
        const Move result = think(*engine, 5000, 3);
        EXPECT_TRUE(isLegal(result)) << c.shuffles;
        EXPECT_EQ(engine->gameState, c.code) << c.shuffles;
    }
}

TEST_F(Think, CutOffIterationRepeatsTheLastLineAndLeavesTheBoard) {
    position(MIDDLEGAME);
    // The clock jumps past the deadline once depth 3 starts.
    engine->search->clock = [this] { return engine->search->iterationDepth >= 3 ? 100000 : 0; };
    // A marker value: finding it unchanged afterwards shows that a think cut off by the clock does
    // not write gameState.
    engine->gameState = static_cast<GameState>(-1);
    const std::string before = describe(*engine->board);
    const Move result = think(*engine, 1000, 10);
    const std::vector<std::string> text = lines();
    // Stops the test here when lines are missing, since the index size - 2 below would wrap around
    // on an empty list.
    ASSERT_GE(text.size(), 3u);
    const std::string& previous = text[text.size() - 2];
    const std::string& cut = text.back();
    EXPECT_EQ(cut.rfind("3 ", 0), 0u) << cut;
    auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> all;
        for (std::string w; in >> w;) all.push_back(w);
        return all;
    };
    const auto p = words(previous);
    const auto c = words(cut);
    EXPECT_EQ(c[1], p[1]) << "score";
    // Words 0 to 3 are depth, score, hundredths and nodes, so the moves start at index 4. Depth,
    // time and nodes are left out because they belong to the iteration that was cut off.
    EXPECT_EQ(std::vector<std::string>(c.begin() + 4, c.end()),
              std::vector<std::string>(p.begin() + 4, p.end()))
        << "line";
    // The clock went from 0 to 100000 milliseconds, which is 10000 hundredths.
    EXPECT_EQ(c[2], "10000") << "hundredths since start";
    EXPECT_EQ(moveToText(result), p[4]);
    EXPECT_EQ(engine->gameState, -1);
    EXPECT_EQ(engine->depth, 3);
    EXPECT_EQ(describe(*engine->board), before);
    EXPECT_EQ(engine->search->ply, 0);
}

TEST_F(Think, TimeLimitsAtAndBeyondTheEdgesStillGiveAMoveOfThisPosition) {
    struct Case {
        int timeLimit;
        std::int64_t clock;
        int depth;
    };
    const Case cases[] = {
        {0, 1000, 2}, {-5, 1000, 2}, {INT_MIN, 1000, 2}, {INT_MAX, INT64_MAX / 2, 3}};
    for (const Case& c : cases) {
        position(START);
        think(*engine, 5000, 3);  // leaves a line of another position behind
        position("4k3/8/8/8/8/8/4P3/R3K3 w Q - 0 1");
        // Set after the first think, so that the tested think takes its start time from the case's
        // clock.
        now = c.clock;
        engine->gameState = GAME_GOES_ON;
        const Move result = think(*engine, c.timeLimit, 3);
        EXPECT_TRUE(isLegal(result)) << c.timeLimit;
        EXPECT_EQ(engine->depth, c.depth) << c.timeLimit;
        // Adding INT_MIN to a clock of 1000 as it stands would put the deadline far in the past.
        // The last case checks the other end: INT64_MAX / 2 plus INT_MAX still fits in 64 bits.
        EXPECT_GE(engine->search->deadline, c.clock) << c.timeLimit;
        EXPECT_EQ(engine->search->ply, 0);
    }
}

TEST(Reproducible, TheSameSearchTwiceGivesTheSameNodesAndMove) {
    // Lines and hash entries carry over between thinks, so each run gets a fresh
    // engine; seeding first gives both the same keys.
    std::string first;
    for (int run = 0; run < 2; ++run) {
        seedRandom(99);
        const auto engine = createEngine();
        std::ostringstream output;
        engine->output = &output;
        engine->post = true;
        engine->search->clock = [] { return std::int64_t{0}; };
        newGame(*engine, true);
        setUp(*engine->board, MIDDLEGAME);
        // createEngine orders by the history tables of the process, so a fresh engine is not
        // enough: the second run would start with the first run's entries.
        resetHistory();
        // Seeded last, so that both searches start from the same draw whatever the setup above has
        // taken from the generator.
        seedRandom(12345);
        think(*engine, 5000, 5);
        // Whole texts are compared, which covers depth, score, nodes and moves of each line. The
        // time field can match because the clock is fixed at 0.
        if (run == 0)
            first = output.str();
        else
            EXPECT_EQ(output.str(), first);
    }
}

TEST(Engines, EachKeepsItsOwnParameters) {
    EvaluationParameters heavy;
    heavy.pawnValue = 150;
    const auto light = createEngine();
    const auto other = createEngineWithParameters(heavy);
    // Changed after the engine was made: it must still hold 150, so it may not refer to the
    // caller's parameters.
    heavy.pawnValue = 50;
    EXPECT_EQ(light->search->evaluation->pieceValues[PAWN], 100);
    EXPECT_EQ(other->search->evaluation->pieceValues[PAWN], 150);
    EXPECT_FALSE(light->post);
    EXPECT_TRUE(light->search->pv[0].isEmpty());
}

// A deep root entry from an earlier search must not leave the previous
// position's move in the line that think returns.
TEST_F(Think, RootHashEntryNeverReturnsAMoveOfAnotherPosition) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Leaves a line from the initial position in the search. A move such as g1f3 would be illegal
    // in the next position, where g1 holds a rook.
    think(*engine, 180000, 2);
    position("7k/8/8/8/8/8/8/K5R1 w - - 0 1");
    const std::uint64_t key = engine->board->positionKey();
    // The table takes the key in halves, the low 32 bits first. The entry has an exact score but
    // no move, so a root that accepted it would have nothing to put in place of the old line.
    engine->search->hashTable->storeNoMove(static_cast<std::uint32_t>(key),
                                           static_cast<std::uint32_t>(key >> 32), TERMINAL_DEPTH,
                                           10000, EXACT_BOUND);
    const Move move = think(*engine, 180000, 2);
    const MoveList legal = engine->board->generateMoves();
    const auto sameMove = [&](const Move& m) { return sameSquares(m, move); };
    EXPECT_NE(std::find_if(legal.begin(), legal.end(), sameMove), legal.end()) << moveToText(move);
}

}  // namespace
}  // namespace tarn::test
