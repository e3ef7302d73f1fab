#pragma once

#include <ctime>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "tuning/match_game.h"
#include "tuning/population.h"
#include "tuning/tool_options.h"

namespace tarn {

enum class GameOutcome { ENGINE1_WON, ENGINE2_WON, DRAW, UNFINISHED };

// Local calendar time of a clock reading, as the logs and console lines show it.
std::tm localTime(std::time_t time);

// A calendar time through a strftime format; the formats used are short.
std::string formatTime(const std::tm& time, const char* format);

// A game's PGN result ("1-0", "0-1", "1/2-1/2", "*" for unfinished) as engine
// 1's outcome.
GameOutcome outcomeOf(const std::string& result, bool engine1White);

// The record of a game of the console's tools, as their logs hold it: the
// "Tarnis Test" tags with the Time tag, coordinate moves four numbers a line and
// the result, no line end.
std::string consoleRecordText(const std::tm& started, int round, const std::string& white,
                              const std::string& black, const PlayedGame& game);

// The console line that tells who won a test game; nothing for an unfinished game.
const char* testOutcomeLine(GameOutcome outcome);

// The two tools over a pair of engines: the test match and the evolution.
class TestAndTune {
  public:
    explicit TestAndTune(ToolOptions options = {});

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
