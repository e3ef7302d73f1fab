#include "workers/play_unit.h"

#include <ostream>

#include "games/calendar_time.h"
#include "games/console_record.h"
#include "games/data_game.h"
#include "games/game_record.h"
#include "games/match_game.h"

namespace tarn {

namespace {

// Reports each game of the unit before and after `play` fills in its record.
void playGames(const WorkUnit& unit, const UnitReporter& report,
               const std::function<std::time_t()>& clock,
               const std::function<void(const GameOrder&, GameRecord&)>& play) {
    // The index is the game's number in both reports; the pool accepts finished games only in this
    // rising order.
    for (std::size_t index = 0; index < unit.games.size(); ++index) {
        const int game = static_cast<int>(index);
        GameRecord record;
        record.started = clock();
        if (!report(GameStarted{unit.id, game, record.started})) return;
        play(unit.games[index], record);
        if (!report(GameFinished{unit.id, game, record})) return;
    }
}

// The unit's first and second player, as the tools wrote them into it.
MatchPlayer firstPlayerOf(const WorkUnit& unit) {
    return {unit.weights1, unit.search1, unit.outside1, unit.network1, unit.constants1};
}
MatchPlayer secondPlayerOf(const WorkUnit& unit) {
    return {unit.weights2, unit.search2, unit.outside2, unit.network2, unit.constants2};
}

// A game of tarn-tool's selfplay or match, with engines of its own.
void playToolGameOrder(const WorkUnit& unit, const GameOrder& order, GameRecord& record) {
    const GameStart start{order.startFen, order.startMoves};
    const GameSettings settings = toolGameSettingsOf(unit, order);
    const MatchPlayer engine1 = firstPlayerOf(unit);
    const MatchPlayer engine2 = secondPlayerOf(unit);
    const MatchPlayer& white = order.engine1White ? engine1 : engine2;
    const MatchPlayer& black = order.engine1White ? engine2 : engine1;
    const PlayedGame played = playToolGame(white, black, start, settings);
    record.outcome = outcomeOf(played.result, order.engine1White);
    RecordHeader header{unit.event,      localTime(record.started), order.round,
                        order.whiteName, order.blackName,           {}};
    RecordForm form = TOOL_RULES.record;
    form.notes = unit.notes;
    if (unit.clock) {
        header.more.emplace_back("TimeControl", timeControlText(*unit.clock));
    } else if (unit.notes) {
        // The limits every move had; PGN's TimeControl has no form for them but "-".
        header.more.emplace_back("TimeControl", "-");
        if (unit.timePerMove != NO_TIME_LIMIT)
            header.more.emplace_back("MoveTime", std::to_string(unit.timePerMove));
    }
    if (unit.notes) {
        header.more.emplace_back("Depth", std::to_string(unit.depthLimit));
        if (unit.nodesPerMove != NO_NODE_LIMIT)
            header.more.emplace_back("Nodes", std::to_string(unit.nodesPerMove));
    }
    record.pgn = gameRecordText(header, start, played, form);
}

// A game of tarn-tool datagen: the first player against itself, its kept positions as records.
void playDataOrder(const WorkUnit& unit, const GameOrder& order, GameRecord& record) {
    const GameStart start{order.startFen, order.startMoves};
    const DataGame game = playDataGame(firstPlayerOf(unit), start, toolGameSettingsOf(unit, order));
    record.outcome = outcomeOf(game.played.result, true);
    for (const PackedPosition& position : game.positions) {
        const PackedBytes bytes = encodePosition(position);
        record.positions.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// A game of the console's tools on the unit's engines, which live for the whole unit.
void playConsoleOrder(const WorkUnit& unit, EnginePair& tool, const GameOrder& order,
                      GameRecord& record) {
    // Each game of the unit starts from a seed of its own.
    newGame(*tool.engine1, unit.clearHash, order.seed);
    newGame(*tool.engine2, unit.clearHash, order.seed);
    const GameStart start{order.startFen, order.startMoves};
    if (setUpStart(*tool.engine1->board, start) || setUpStart(*tool.engine2->board, start)) return;
    const PlayedGame played = tool.playGame(order.engine1White, unit.timePerMove);
    record.outcome = outcomeOf(played.result, order.engine1White);
    record.pgn = consoleRecordText(localTime(record.started), order.round, order.whiteName,
                                   order.blackName, played);
}

}  // namespace

void playUnit(const WorkUnit& unit, const UnitReporter& report,
              const std::function<std::time_t()>& clock) {
    if (unit.kind == GameKind::TOOL) {
        playGames(unit, report, clock, [&](const GameOrder& order, GameRecord& record) {
            playToolGameOrder(unit, order, record);
        });
        return;
    }
    if (unit.kind == GameKind::DATA) {
        playGames(unit, report, clock, [&](const GameOrder& order, GameRecord& record) {
            playDataOrder(unit, order, record);
        });
        return;
    }
    std::ostream nowhere(nullptr);
    ToolOptions options;
    options.depthLimit = unit.depthLimit;
    options.nodesPerMove = unit.nodesPerMove;
    options.out = &nowhere;
    options.warnings = &nowhere;
    EnginePair tool(options);
    // The unit's engines learn their move ordering together, from nothing.
    tool.engine1 = createEngineWithParameters(unit.weights1, unit.seed);
    tool.engine2 = createEngineWithParameters(unit.weights2, unit.seed);
    tool.engine2->shareHistoryWith(*tool.engine1);
    playGames(unit, report, clock, [&](const GameOrder& order, GameRecord& record) {
        playConsoleOrder(unit, tool, order, record);
    });
}

}  // namespace tarn
