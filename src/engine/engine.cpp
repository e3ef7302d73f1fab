/*
 * Builds an engine and keeps its two searches in step. The classic search exists from
 * construction, while modern() builds the other on first demand. A network, constants or table
 * size set before then is stored in the engine, and modern() applies the stored values when it
 * builds. The clock has no copy here: modern() takes it from the classic search.
 */
#include "engine/engine.h"

#include <algorithm>
#include <utility>

#include "classic/history.h"
#include "classic/search.h"
#include "eval/evaluation.h"
#include "modern/modern_search.h"

namespace tarn {

Engine::Engine(const EvaluationParameters& parameters, std::optional<std::uint32_t> seed)
    : board(seed ? std::make_unique<Board>(*seed) : std::make_unique<Board>()),
      weights_(parameters),
      hashTable_(std::make_unique<HashTable>(HASH_TABLE_SIZE)) {
    // The board draws its keys before the search exists.
    search = std::make_unique<Search>(parameters, *hashTable_);
    if (seed) {
        // The search holds a plain pointer, so history_ must keep the tables alive. Without a seed
        // the search keeps the pointer it was built with.
        history_ = std::make_shared<History>();
        search->history = history_.get();
    }
}

// The board goes first, then the searches, then the table they shared.
Engine::~Engine() {
    board.reset();
    modern_.reset();
    search.reset();
}

void Engine::setWeights(const EvaluationParameters& weights) {
    // Equal weights keep the modern search and what it learnt; otherwise the next modern() call
    // builds a new one from weights_.
    if (!(weights == weights_)) modern_.reset();
    weights_ = weights;
    search->evaluation = std::make_unique<Evaluation>(weights);
}

void Engine::setNetwork(std::shared_ptr<const nnue::Network> network) {
    network_ = std::move(network);
    if (modern_) modern_->setNetwork(network_);
}

void Engine::setSearchConstants(const SearchConstants& constants) {
    searchConstants_ = constants;
    if (modern_) modern_->setConstants(constants);
}

// The modern search's table gets as many bytes as the classic one's entries take.
void Engine::resizeHash(std::int32_t entries) {
    const std::size_t bytes = static_cast<std::size_t>(entries) * HashTable::ENTRY_BYTES;
    if (modern_) modern_->resizeTable(bytes);
    modernTableBytes_ = bytes;
    hashTable_ = std::make_unique<HashTable>(entries);
    // The assignment above freed the table the search pointed to, so the pointer must be renewed
    // before the next think.
    search->hashTable = hashTable_.get();
}

void Engine::clearHash() {
    hashTable_->clear();
    if (modern_) modern_->clearTable();
}

int Engine::modernHashfull() const {
    return modern_ ? modern_->hashfull() : 0;
}

void Engine::prepare(SearchKind kind) {
    if (kind == SearchKind::MODERN) modern();
}

// The helper threads and their states are built now, not at the next think.
void Engine::setThreads(int count) {
    // The count includes the calling thread: 4 gives three helpers, while 0 or less becomes 1 and
    // gives none.
    threads_ = std::max(count, 1);
    modern().setHelpers(threads_ - 1);
}

int Engine::modernHelpers() const {
    return modern_ ? modern_->helpers() : 0;
}

void Engine::clearHistory() {
    search->history->clear();
    if (modern_) modern_->clearHistory();
}

void Engine::clearModernHistory() {
    if (modern_) modern_->clearHistory();
}

void Engine::shareHistoryWith(const Engine& other) {
    // Shared ownership keeps the tables alive if the other engine is destroyed first.
    history_ = other.history_;
    search->history = other.search->history;
}

void Engine::setClock(Clock clock) {
    // Copied before the move below, which may leave the argument empty.
    search->clock = clock;
    if (modern_) modern_->clock = std::move(clock);
}

std::int64_t Engine::now() const {
    return search->clock();
}

std::int64_t Engine::thinkNodes() const {
    return search->thinkNodes;
}

ModernSearch& Engine::modern() {
    if (!modern_) {
        modern_ = std::make_unique<ModernSearch>(weights_, modernTableBytes_);
        modern_->setNetwork(network_);
        modern_->setConstants(searchConstants_);
        modern_->clock = search->clock;
        modern_->setHelpers(threads_ - 1);
    }
    return *modern_;
}

QuiescenceLine Engine::quiescenceLine(Board& position) {
    // The line is read from row 0 of pvTable below, so the search must start at ply 0.
    search->ply = 0;
    search->nodes = 0;
    QuiescenceLine line;
    line.score = search->quiescence(position, -MATE_SCORE, MATE_SCORE);
    line.moves.assign(search->pvTable[0], search->pvTable[0] + search->pvLength[0]);
    return line;
}

std::unique_ptr<Engine> createEngine() {
    return std::make_unique<Engine>(EvaluationParameters{});
}

std::unique_ptr<Engine> createEngineWithParameters(const EvaluationParameters& parameters,
                                                   std::optional<std::uint32_t> seed) {
    return std::make_unique<Engine>(parameters, seed);
}

void newGame(Engine& engine, bool clearHash) {
    engine.gameState = GAME_GOES_ON;
    engine.board->setInitialPosition();
    if (clearHash) engine.clearHash();
}

void newGame(Engine& engine, bool clearHash, std::uint32_t seed) {
    // Stored before the shared setup runs, so that this game already uses the seed.
    engine.board->gameSeed = seed;
    newGame(engine, clearHash);
}

void takeBackMove(Engine& engine) {
    engine.board->unmakeMove();
    engine.gameState = GAME_GOES_ON;
}

}  // namespace tarn
