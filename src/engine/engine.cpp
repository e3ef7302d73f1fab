#include "engine/engine.h"

#include "modern/modern_search.h"
#include "search/search.h"

namespace tarn {

Engine::Engine(const EvaluationParameters& parameters) : board(std::make_unique<Board>()) {
    // The board draws its keys before the search exists.
    search = std::make_unique<Search>(parameters);
}

// The board goes first, then the search.
Engine::~Engine() {
    board.reset();
    modern.reset();
    search.reset();
}

std::unique_ptr<Engine> createEngine() {
    return std::make_unique<Engine>(EvaluationParameters{});
}

std::unique_ptr<Engine> createEngineWithParameters(const EvaluationParameters& parameters) {
    return std::make_unique<Engine>(parameters);
}

void newGame(Engine& engine, bool clearHash) {
    engine.gameState = GAME_GOES_ON;
    engine.board->setInitialPosition();
    if (clearHash) {
        engine.search->clearHashTable();
        if (engine.modern) engine.modern->clearTable();
    }
}

void takeBackMove(Engine& engine) {
    engine.board->unmakeMove();
    engine.gameState = GAME_GOES_ON;
}

}  // namespace tarn
