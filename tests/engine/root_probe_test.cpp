#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/search.h"
#include "search/hash_table.h"
#include "search_fixture.h"

namespace tarn::test {
namespace {

using RootProbe = SearchFixture;

// The node count of a thinking line.
std::int64_t nodesOf(const std::string& line) {
    std::istringstream words(line);
    std::int64_t depth, score, time, nodes;
    words >> depth >> score >> time >> nodes;
    return nodes;
}

// The mate the first think sees is not on the board when black answers; the
// next think's early iterations cut off at the root on entries of the first,
// and must not leave a6b5 (a6 is empty now) in the line they return.
TEST_F(RootProbe, ACutOffAtTheRootReturnsAMoveOfThisPosition) {
    position("8/7p/Q7/1p6/8/8/1k6/1N1K4 w - - 0 1");
    EXPECT_EQ(moveToText(think(*engine, 180000, 12)), "a6b5");
    play("a6b5 b2a1");
    const Move move = think(*engine, 180000, 12);
    EXPECT_TRUE(isLegal(move)) << moveToText(move);
}

// Entries stored two plies earlier answer the first searches of the next think
// without a node, as they did before the root probe was dropped.
TEST_F(RootProbe, ASecondThinkOfAGameReturnsAtOnceFromTheHash) {
    position("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9");
    think(*engine, 180000, 5);
    const Move* line = engine->search->pv;
    const std::string reply = moveToText(line[0]) + " " + moveToText(line[1]);
    play(reply);
    output.str("");
    const Move move = think(*engine, 180000, 5);
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(nodesOf(lines().front()), 0) << lines().front();
    EXPECT_TRUE(isLegal(move)) << moveToText(move);
}

// An entry of the root's key whose move cannot be played here (no move, or
// another position's after a key collision) lets the root search.
TEST_F(RootProbe, AnEntryWithoutAPlayableMoveIsNoCutOffAtTheRoot) {
    Move otherPositions;
    otherPositions.from = 40;  // a6, empty here
    otherPositions.to = 33;    // b5
    for (const Move& stored : {Move{}, otherPositions}) {
        position("7k/8/8/8/8/8/8/K5R1 w - - 0 1");
        const std::uint64_t key = engine->board->positionKey();
        engine->search->hashTable->store(static_cast<std::uint32_t>(key),
                                         static_cast<std::uint32_t>(key >> 32), TERMINAL_DEPTH, 50,
                                         stored, EXACT_BOUND);
        output.str("");
        const Move move = think(*engine, 180000, 1);
        EXPECT_TRUE(isLegal(move)) << moveToText(move);
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_GT(nodesOf(lines().front()), 0);
    }
}

}  // namespace
}  // namespace tarn::test
