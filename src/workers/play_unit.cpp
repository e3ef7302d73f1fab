#include "workers/play_unit.h"

#include <ostream>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"
#include "board/random.h"
#include "search/history.h"
#include "tuning/calendar_time.h"
#include "tuning/game_record.h"
#include "tuning/match_game.h"
#include "tuning/pgn_header.h"

namespace tarn {

namespace {

// Plays the coordinate move text on the board; false when it names no legal move.
bool playMoveText(Board& board, const std::string& text) {
    const Move move = parseMove(board, text, PromotionLetters::UPPER_CASE, MoveTextForm::WHOLE);
    if (move.isEmpty()) return false;
    board.makeMove(move);
    return true;
}

// The board at the game's start: its FEN, then its moves.
bool setUpStart(Board& board, const GameOrder& order) {
    if (!order.startFen.empty() && setFromFen(board, order.startFen)) return false;
    for (const std::string& move : order.startMoves) {
        if (!playMoveText(board, move)) return false;
    }
    return true;
}

std::unique_ptr<Engine> engineFor(const EvaluationParameters& parameters, std::uint32_t seed) {
    seedRandom(seed);
    return createEngineWithParameters(parameters);
}

// A MATCH game's outcome from engine 1's side.
GameOutcome outcomeOf(const std::string& result, bool engine1White) {
    if (result == "1/2-1/2") return GameOutcome::DRAW;
    if (result != "1-0" && result != "0-1") return GameOutcome::UNFINISHED;
    return (result == "1-0") == engine1White ? GameOutcome::ENGINE1_WON : GameOutcome::ENGINE2_WON;
}

// Reports each game of the unit before and after `play` fills in its record.
void playGames(const WorkUnit& unit, const UnitReporter& report,
               const std::function<std::time_t()>& clock,
               const std::function<void(const GameOrder&, GameRecord&)>& play) {
    for (std::size_t index = 0; index < unit.games.size(); ++index) {
        const int game = static_cast<int>(index);
        GameRecord record;
        record.started = clock();
        if (!report(GameStarted{unit.id, game, record.started})) return;
        play(unit.games[index], record);
        if (!report(GameFinished{unit.id, game, record})) return;
    }
}

// A game under the rules of tarn-tool selfplay and match, with engines of its own.
void playMatchOrder(const WorkUnit& unit, const GameOrder& order, GameRecord& record) {
    const GameStart start{order.startFen, order.startMoves};
    const GameSettings settings = matchSettingsOf(unit, order);
    const MatchPlayer engine1{unit.engine1, unit.search1};
    const MatchPlayer engine2{unit.engine2, unit.search2};
    const MatchPlayer& white = order.engine1White ? engine1 : engine2;
    const MatchPlayer& black = order.engine1White ? engine2 : engine1;
    const PlayedGame played = playMatchGame(white, black, start, settings);
    record.outcome = outcomeOf(played.result, order.engine1White);
    auto tags = matchGameTags(unit.event, localTime(record.started), order.round, order.whiteName,
                              order.blackName);
    if (unit.clock) tags.emplace_back("TimeControl", timeControlText(*unit.clock));
    record.pgn = gameRecordText(std::move(tags), start, played);
}

}  // namespace

void playUnit(const WorkUnit& unit, const UnitReporter& report,
              const std::function<std::time_t()>& clock) {
    if (unit.rules == GameRules::MATCH) {
        playGames(unit, report, clock, [&](const GameOrder& order, GameRecord& record) {
            playMatchOrder(unit, order, record);
        });
        return;
    }
    resetHistory();
    std::ostream nowhere(nullptr);
    ToolOptions options;
    options.depthLimit = unit.depthLimit;
    options.out = &nowhere;
    options.warnings = &nowhere;
    TestAndTune tool(options);
    tool.engine1 = engineFor(unit.engine1, unit.seed);
    tool.engine2 = engineFor(unit.engine2, unit.seed);
    playGames(unit, report, clock, [&](const GameOrder& order, GameRecord& record) {
        newGame(*tool.engine1, unit.clearHash);
        newGame(*tool.engine2, unit.clearHash);
        // The new game seeded the generator from the clock.
        seedRandom(order.seed);
        if (setUpStart(*tool.engine1->board, order) && setUpStart(*tool.engine2->board, order)) {
            std::ostringstream moves;
            record.outcome = tool.playGame(order.engine1White, unit.timePerMove, moves);
            record.pgn =
                gameRecord(localTime(record.started), order.round, order.whiteName, order.blackName,
                           moves.str(), pgnResult(record.outcome, order.engine1White));
        }
    });
}

}  // namespace tarn
