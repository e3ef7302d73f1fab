#pragma once

#include <iostream>
#include <memory>

#include "board/board.h"
#include "engine/game_state.h"
#include "eval/evaluation_parameters.h"

namespace tarn {

class Search;
class ModernSearch;

namespace nnue {
struct Network;
}

// One playing instance: a board and a search with its own weights.
class Engine {
  public:
    explicit Engine(const EvaluationParameters& parameters);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::unique_ptr<Search> search;
    // Built on first use (modernSearchOf), with the search's weights; dropped when they change.
    std::unique_ptr<ModernSearch> modern;
    // The network the modern search plays, shared read-only; none: the hand-written evaluation.
    std::shared_ptr<const nnue::Network> network;
    GameState gameState = GAME_GOES_ON;
    int depth = 0;
    int maxPly = 0;
    std::unique_ptr<Board> board;
    bool post = false;
    // Where think prints its thinking lines (the console and tests redirect it).
    std::ostream* output = &std::cout;
};

std::unique_ptr<Engine> createEngine();
std::unique_ptr<Engine> createEngineWithParameters(const EvaluationParameters& parameters);

// Back to the initial position; reseeds the random generator from the clock.
void newGame(Engine& engine, bool clearHash);

// Takes back the last ply. The game goes on from there: a result that the last
// think announced belongs to a position no longer on the board.
void takeBackMove(Engine& engine);

}  // namespace tarn
