/*
 * Plays one game between the two engines, seating them by colour and crediting a win to the engine
 * that earned it. Both engines must exist before the call.
 */
#include <ostream>

#include "evolution/engine_pair.h"

namespace tarn {

EnginePair::EnginePair(ToolOptions options) : options_(std::move(options)) {}

PlayedGame EnginePair::playGame(bool engine1White, int timePerMove) {
    Engine& white = engine1White ? *engine1 : *engine2;
    Engine& black = engine1White ? *engine2 : *engine1;
    GameSettings settings;
    settings.timePerMove = timePerMove;
    settings.depth = options_.depthLimit;
    settings.nodes = options_.nodesPerMove;
    PlayedGame game = runGame({white, SearchKind::CLASSIC}, {black, SearchKind::CLASSIC}, settings,
                              CONSOLE_RULES, &out());
    // engine1White is needed to turn the result into an engine; draws and unfinished games raise
    // neither counter.
    const GameOutcome outcome = outcomeOf(game.result, engine1White);
    if (outcome == GameOutcome::ENGINE1_WON) ++engine1Wins;
    if (outcome == GameOutcome::ENGINE2_WON) ++engine2Wins;
    return game;
}

}  // namespace tarn
