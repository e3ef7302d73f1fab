#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/player.h"
#include "eval/evaluation_parameters.h"
#include "evolution/engine_pair.h"
#include "games/match_game.h"
#include "games/time_control.h"
#include "games/uci_engine_command.h"
#include "search/clock.h"
#include "search/search_constants.h"

namespace tarn {

// One game of a unit: who has white, where it starts, and its record's tags.
struct GameOrder {
    bool engine1White = true;
    // Reseeds the generator after the new game, so the game depends on nothing else.
    std::uint32_t seed = 0;
    int round = 1;
    std::string whiteName;
    std::string blackName;
    // Empty for the initial position.
    std::string startFen;
    // Coordinate moves played from the start position before the game begins.
    std::vector<std::string> startMoves;

    friend bool operator==(const GameOrder&, const GameOrder&) = default;
};

// Which tools' games a unit's orders stand for: the console's (test, evolution)
// under CONSOLE_RULES on two engines that live for the unit, or tarn-tool
// selfplay's and match's under TOOL_RULES (games/game_rules.h) on engines built
// afresh for every game; DATA games are TOOL games of the first player against itself
// whose positions are kept for training (tarn-tool datagen).
enum class GameKind { CONSOLE, TOOL, DATA };

// What one worker plays at a time: games between two engines that live for
// the whole unit (an evolution match is two games sharing their hash tables).
struct WorkUnit {
    // The sender's tag, returned with every report of the unit.
    std::uint64_t id = 0;
    // The weights of the unit's first and second engines.
    EvaluationParameters weights1;
    EvaluationParameters weights2;
    // The searches of TOOL games; the console tools' games are always classic.
    SearchKind search1 = SearchKind::CLASSIC;
    SearchKind search2 = SearchKind::CLASSIC;
    // TOOL games only: an outside UCI engine in place of the first or second engine.
    std::optional<UciEngineCommand> outside1;
    std::optional<UciEngineCommand> outside2;
    // The networks their modern searches play; empty: the weights.
    std::string network1;
    std::string network2;
    // The margins and reductions of their modern searches.
    SearchConstants constants1;
    SearchConstants constants2;
    // NO_TIME_LIMIT: the depth alone ends every search.
    int timePerMove = NO_TIME_LIMIT;
    int depthLimit = 12;
    std::int64_t nodesPerMove = NO_NODE_LIMIT;
    // TOOL games only: a clock for each side that replaces the time per move.
    std::optional<TimeControl> clock;
    std::int64_t moveOverheadMs = 10;
    std::int64_t timeGraceMs = 25;
    // Seeds the generator before each engine draws its position keys.
    std::uint32_t seed = 0;
    // Whether each game starts with empty hash tables.
    bool clearHash = false;
    GameKind kind = GameKind::CONSOLE;
    // The Event tag of a TOOL game's record.
    std::string event;
    // TOOL games: a record with its limits in tags, a Termination tag and a note
    // after each move (tarn-tool match's form).
    bool notes = false;
    std::vector<GameOrder> games;

    friend bool operator==(const WorkUnit&, const WorkUnit&) = default;
};

// A played game: its outcome, when it started and its PGN record in the form
// of its rules (the console's without a line end at its end).
struct GameRecord {
    GameOutcome outcome = GameOutcome::UNFINISHED;
    std::time_t started = 0;
    std::string pgn;
    // A DATA game's kept positions as 32-byte records, in the order played.
    std::string positions = {};

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// Reports from a worker: a game of a unit has started, or has ended.
struct GameStarted {
    std::uint64_t unit = 0;
    int game = 0;
    std::time_t time = 0;

    friend bool operator==(const GameStarted&, const GameStarted&) = default;
};

struct GameFinished {
    std::uint64_t unit = 0;
    int game = 0;
    GameRecord record;

    friend bool operator==(const GameFinished&, const GameFinished&) = default;
};

// The limits of a TOOL game's moves written into the unit, and read back for
// one of its games with that game's seed.
void setToolGameLimits(WorkUnit& unit, const GameSettings& settings);
GameSettings toolGameSettingsOf(const WorkUnit& unit, const GameOrder& order);

// A seed of 30 bits from two draws of the process-wide generator, in order.
std::uint32_t drawUnitSeed();

// Tells a worker to end.
struct StopWork {
    friend bool operator==(const StopWork&, const StopWork&) = default;
};

}  // namespace tarn
