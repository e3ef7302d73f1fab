#pragma once

#include <iostream>
#include <memory>
#include <string>

#include "board/board.h"
#include "eval/evaluation_parameters.h"

namespace tarn {

class Search;

// Game-state codes written by think.
inline constexpr int DRAW_BY_REPETITION = 0;
inline constexpr int STALEMATE = 1;
inline constexpr int BLACK_RESIGNS = 2;
inline constexpr int WHITE_MATES = 3;
inline constexpr int WHITE_RESIGNS = 4;
inline constexpr int BLACK_MATES = 5;
inline constexpr int GAME_GOES_ON = 7;

// One playing instance: a board and a search with its own weights.
class Engine {
public:
    explicit Engine(const EvaluationParameters& parameters);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    std::unique_ptr<Search> search;
    int gameState = GAME_GOES_ON;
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

// The result line of a game-state code, with its line end; empty while the game goes on.
std::string resultText(int gameState);

}  // namespace tarn
