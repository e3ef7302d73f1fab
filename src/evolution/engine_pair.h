#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "engine/engine.h"
#include "evolution/tool_options.h"
#include "games/game_outcome.h"
#include "games/match_game.h"
#include "weights/population.h"

namespace tarn {

// The console line that tells who won a test game; nothing for an unfinished game.
const char* testOutcomeLine(GameOutcome outcome);

// The two tools over a pair of engines: the test match and the evolution.
class EnginePair {
  public:
    explicit EnginePair(ToolOptions options = {});

    // The test's engines: the population file's average and the defaults.
    void createTestEngines();
    // "test n": n games of the population's average against the defaults.
    void testGames(int n);
    // "evolution n": n generations of the population, resumed from its file.
    void evolve(int n);

    // One self-play game between engine1 and engine2 from their current boards
    // under the console's rules: a dot per white move to the console, the
    // winner counted.
    PlayedGame playGame(bool engine1White, int timePerMove);

    std::unique_ptr<Engine> engine1;
    std::unique_ptr<Engine> engine2;
    int engine1Wins = 0;
    int engine2Wins = 0;
    // Games played by this evolve run.
    int gameCount = 0;

  private:
    std::filesystem::path file(const char* name) const { return options_.directory / name; }
    std::ostream& out() const { return *options_.out; }
    std::ostream& warnings() const { return *options_.warnings; }
    // Plays match i against k and replaces members by its result.
    void playMatch(Population& population, int i, int k);

    ToolOptions options_;
};

}  // namespace tarn
