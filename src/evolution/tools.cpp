#include "evolution/tools.h"

#include "evolution/engine_pair.h"

namespace tarn {

namespace {

// The tools' defaults, with the console's stream.
ToolOptions consoleOptions(std::ostream& out) {
    ToolOptions options;
    options.out = &out;
    return options;
}

}  // namespace

void runTestTool(int games, std::ostream& out) {
    EnginePair(consoleOptions(out)).testGames(games);
}

void runEvolutionTool(int generations, std::ostream& out) {
    EnginePair(consoleOptions(out)).evolve(generations);
}

}  // namespace tarn
