/*
 * Plays one game between the two engines, translates its colour-based result into engine 1's
 * outcome, and formats times and records for the logs. A game seats the engines by colour but
 * credits the win to the engine; draws and unfinished games leave both counters alone. Both
 * engines must exist before a game starts, since their pointers are dereferenced unchecked.
 */
#include <ostream>

#include "tuning/game_record.h"
#include "tuning/test_and_tune.h"

namespace tarn {

std::string formatTime(const std::tm& time, const char* format) {
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    // strftime returns 0 when the text does not fit the 64 bytes, which gives an empty string.
    return std::string(text, length);
}

std::tm localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

GameOutcome outcomeOf(const std::string& result, bool engine1White) {
    if (result == "1/2-1/2") return GameOutcome::DRAW;
    // Any other text, including "*" and an empty result, counts as unfinished.
    if (result != "1-0" && result != "0-1") return GameOutcome::UNFINISHED;
    // For "0-1" with engine 1 as Black both sides of the comparison are false, so they match and
    // engine 1 won.
    return (result == "1-0") == engine1White ? GameOutcome::ENGINE1_WON : GameOutcome::ENGINE2_WON;
}

std::string consoleRecordText(const std::tm& started, int round, const std::string& white,
                              const std::string& black, const PlayedGame& game) {
    const RecordHeader header{"Tarnis Test", started, round, white, black, {}};
    return gameRecordText(header, {}, game, CONSOLE_RULES.record);
}

TestAndTune::TestAndTune(ToolOptions options) : options_(std::move(options)) {}

PlayedGame TestAndTune::playGame(bool engine1White, int timePerMove) {
    Engine& white = engine1White ? *engine1 : *engine2;
    Engine& black = engine1White ? *engine2 : *engine1;
    GameSettings settings;
    settings.timePerMove = timePerMove;
    settings.depth = options_.depthLimit;
    settings.nodes = options_.nodesPerMove;
    PlayedGame game = runGame({white, SearchKind::CLASSIC}, {black, SearchKind::CLASSIC}, settings,
                              CONSOLE_RULES, &out());
    const GameOutcome outcome = outcomeOf(game.result, engine1White);
    if (outcome == GameOutcome::ENGINE1_WON) ++engine1Wins;
    if (outcome == GameOutcome::ENGINE2_WON) ++engine2Wins;
    return game;
}

}  // namespace tarn
