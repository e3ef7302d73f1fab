#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/random.h"
#include "classic/history.h"
#include "classic/search.h"
#include "eval/evaluation.h"

namespace tarn::test {
namespace {

bool sameKeys(const Board& a, const Board& b) {
    return std::memcmp(a.pieceKey, b.pieceKey, sizeof a.pieceKey) == 0 &&
           a.whiteToMoveKey == b.whiteToMoveKey;
}

// What the generator gives after the seed, to compare with what it gives after a new game.
int firstDrawAfter(std::uint32_t seed) {
    seedRandom(seed);
    return nextRandom();
}

// An engine with a seed takes its keys from it whatever the generator held, and
// every new game leaves the generator as that seed does, not as the clock would.
TEST(EngineRandomness, ASeededEngineOwnsItsKeysAndItsNewGames) {
    seedRandom(5);
    const auto first = createEngineWithParameters(EvaluationParameters{}, 77);
    seedRandom(6);
    const auto second = createEngineWithParameters(EvaluationParameters{}, 77);
    EXPECT_TRUE(sameKeys(*first->board, *second->board));
    seedRandom(77);
    const auto unseeded = createEngine();
    EXPECT_TRUE(sameKeys(*first->board, *unseeded->board));

    const int afterSeventySeven = firstDrawAfter(77);
    const int afterNine = firstDrawAfter(9);
    for (int game = 0; game < 2; ++game) {
        seedRandom(1234);
        newGame(*first, true);
        EXPECT_EQ(nextRandom(), afterSeventySeven) << game;
    }
    newGame(*first, false, 9);
    EXPECT_EQ(nextRandom(), afterNine);
    first->board->setInitialPosition();
    EXPECT_EQ(nextRandom(), afterNine) << "later new games keep the game's seed";
}

// The console's engines order by the process's history tables; a seeded engine by
// tables of its own, which the other engine of its game may share.
TEST(EngineRandomness, HistoryTablesBelongToTheirEngines) {
    const auto console = createEngine();
    const auto white = createEngineWithParameters(EvaluationParameters{}, 3);
    const auto black = createEngineWithParameters(EvaluationParameters{}, 3);
    EXPECT_EQ(console->search->history, &processHistory());
    EXPECT_NE(white->search->history, &processHistory());
    EXPECT_NE(white->search->history, black->search->history);
    black->shareHistoryWith(*white);
    EXPECT_EQ(black->search->history, white->search->history);

    white->search->history->add(WHITE, 12, 28, 40);
    black->clearHistory();
    EXPECT_EQ(white->search->history->score(WHITE, 12, 28), 0);
}

// Both searches play what the engine holds: the weights it was given last and its
// one hash table, also after the table is replaced.
TEST(EngineParts, WeightsAndTableReachTheClassicSearch) {
    const auto engine = createEngine();
    EXPECT_EQ(engine->search->hashTable, &engine->hashTable());
    engine->resizeHash(4096);
    EXPECT_EQ(engine->search->hashTable, &engine->hashTable());
    EXPECT_EQ(engine->hashTable().size(), 4096);

    EvaluationParameters weights;
    weights.doubledPawn = -31;
    engine->setWeights(weights);
    EXPECT_EQ(engine->weights(), weights);
    EXPECT_EQ(engine->search->evaluation->parameters, weights);
}

}  // namespace
}  // namespace tarn::test
