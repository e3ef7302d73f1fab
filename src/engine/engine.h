#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "board/board.h"
#include "engine/game_state.h"
#include "engine/player.h"
#include "eval/evaluation_parameters.h"
#include "search/clock.h"
#include "search/hash_table.h"
#include "search/limits.h"
#include "search/observer.h"
#include "search/search_constants.h"

namespace tarn {

class History;
class Search;
class ModernSearch;

namespace nnue {
struct Network;
}

// The line the quiescence search follows from a position, and its score.
struct QuiescenceLine {
    int score = 0;
    std::vector<Move> moves;
};

// One playing instance: a board, the weights, one hash table and the two
// searches that share it. The layers above reach the searches only through it.
class Engine {
  public:
    // Without a seed, the console's engine: its board draws the keys from the
    // generator as it stands and reseeds it from the clock at every new game, and
    // its classic search orders by the process's history tables. With one, the
    // engine owns its randomness: keys from the seed, every new game reseeded with
    // it, and history tables of its own.
    explicit Engine(const EvaluationParameters& parameters,
                    std::optional<std::uint32_t> seed = std::nullopt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The classic search, over the engine's weights and hash table.
    std::unique_ptr<Search> search;
    GameState gameState = GAME_GOES_ON;
    int depth = 0;
    int maxPly = 0;
    std::unique_ptr<Board> board;
    bool post = false;
    // Where think prints its thinking lines (the console and tests redirect it).
    std::ostream* output = &std::cout;

    // The move for the side to move on the engine's board, not made. The classic
    // search sets depth, maxPly and gameState as think does; the observer is told
    // of each iteration of either search.
    ChosenMove chooseMove(SearchKind kind, const ThinkLimits& limits,
                          SearchObserver* observer = nullptr);

    // The network the modern search plays, shared read-only; none: the weights.
    void setNetwork(std::shared_ptr<const nnue::Network> network);
    const std::shared_ptr<const nnue::Network>& network() const { return network_; }

    // The margins and reductions the modern search plays with; the table's by default.
    void setSearchConstants(const SearchConstants& constants);
    const SearchConstants& searchConstants() const { return searchConstants_; }

    const EvaluationParameters& weights() const { return weights_; }
    // Both searches evaluate with these from the next think on; the modern search
    // starts afresh, as what it learnt came from the old ones.
    void setWeights(const EvaluationParameters& weights);

    const HashTable& hashTable() const { return *hashTable_; }
    HashTable& hashTable() { return *hashTable_; }
    // A new, empty table of this many entries; the modern search's own gets as many bytes.
    void resizeHash(std::int32_t entries);
    // Every field of every hash entry becomes zero, in both searches' tables.
    void clearHash();
    // Permille of the modern search's table written by its last think.
    int modernHashfull() const;

    // Builds what the search needs before its first think, so that the think does
    // not pay for it.
    void prepare(SearchKind kind);

    // The modern search's threads, the calling one included.
    void setThreads(int count);
    // The modern search's helper threads built so far.
    int modernHelpers() const;
    // Forgets what earlier thinks taught the move ordering of both searches (the
    // process's tables, for an engine without a seed).
    void clearHistory();
    // Forgets what earlier thinks taught the modern search's threads; the classic
    // search's tables stay, as the console's always have.
    void clearModernHistory();
    // The classic search orders by the other engine's history tables from now on:
    // the two engines of a game learn together, as the console's tools do.
    void shareHistoryWith(const Engine& other);

    // The clock both searches read; tests put a fixed one here.
    void setClock(Clock clock);
    std::int64_t now() const;
    // Moves made by the last think of the classic search.
    std::int64_t thinkNodes() const;

    // The quiescence search's line from the position on a board of the caller's,
    // which is left as it was.
    QuiescenceLine quiescenceLine(Board& position);

  private:
    // Built on first use, with what the modern search evaluates with.
    ModernSearch& modern();
    ChosenMove classicMove(const ThinkLimits& limits, SearchObserver* observer);
    ChosenMove modernMove(const ThinkLimits& limits, SearchObserver* observer);

    EvaluationParameters weights_;
    std::shared_ptr<const nnue::Network> network_;
    SearchConstants searchConstants_;
    std::unique_ptr<HashTable> hashTable_;
    // Empty where the search orders by the process's tables.
    std::shared_ptr<History> history_;
    std::unique_ptr<ModernSearch> modern_;
    // The size of the modern search's own table, as resizeHash last set it.
    std::size_t modernTableBytes_ = std::size_t{HASH_TABLE_SIZE} * HashTable::ENTRY_BYTES;
    int threads_ = 1;
};

std::unique_ptr<Engine> createEngine();
std::unique_ptr<Engine> createEngineWithParameters(
    const EvaluationParameters& parameters, std::optional<std::uint32_t> seed = std::nullopt);

// Back to the initial position; reseeds the random generator from the clock.
void newGame(Engine& engine, bool clearHash);
// The same, reseeding with the seed instead, as every later new game of the engine does.
void newGame(Engine& engine, bool clearHash, std::uint32_t seed);

// Takes back the last ply. The game goes on from there: a result that the last
// think announced belongs to a position no longer on the board.
void takeBackMove(Engine& engine);

}  // namespace tarn
