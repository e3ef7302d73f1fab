/*
 * Builds and tears down a playing instance, returns one to a fresh game, and turns a game-state
 * code into the line to print.
 */
#include "shell/engine.h"

#include "search/search.h"

namespace tarn {

// The search is assigned in the body because it is declared before the board: in the initializer
// list it would be built first, whatever order is written there.
Engine::Engine(const EvaluationParameters& parameters)
    : board(std::make_unique<Board>()) {
    // The board draws its keys before the search exists.
    search = std::make_unique<Search>(parameters);
}

// The board goes first, then the search.
Engine::~Engine() {
    board.reset();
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
    if (clearHash) engine.search->clearHashTable();
}

std::string resultText(int gameState) {
    switch (gameState) {
        case DRAW_BY_REPETITION: return "1/2-1/2 {Draw by repetition}\n";
        case STALEMATE: return "1/2-1/2 {Stalemate}\n";
        case BLACK_RESIGNS: return "1-0 {Black resigns}\n";
        case WHITE_MATES: return "1-0 {White mates}\n";
        case WHITE_RESIGNS: return "0-1 {White resigns}\n";
        case BLACK_MATES: return "0-1 {Black mates}\n";
        // GAME_GOES_ON and unknown codes end here; callers can test for the empty text to print
        // nothing.
        default: return "";
    }
}

}  // namespace tarn
