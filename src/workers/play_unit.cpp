#include "workers/play_unit.h"

#include <ostream>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"
#include "board/random.h"
#include "search/history.h"

namespace tarn {

namespace {

// Plays the coordinate move text on the board; false when it names no legal move.
bool playMoveText(Board& board, const std::string& text) {
    for (const Move& move : board.generateMoves()) {
        if (moveToText(move) == text) {
            board.makeMove(move);
            return true;
        }
    }
    return false;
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

}  // namespace

void playUnit(const WorkUnit& unit, const UnitReporter& report,
              const std::function<std::time_t()>& clock) {
    resetHistory();
    std::ostream nowhere(nullptr);
    ToolOptions options;
    options.depthLimit = unit.depthLimit;
    options.out = &nowhere;
    options.warnings = &nowhere;
    TestAndTune tool(options);
    tool.engine1 = engineFor(unit.engine1, unit.seed);
    tool.engine2 = engineFor(unit.engine2, unit.seed);
    for (std::size_t index = 0; index < unit.games.size(); ++index) {
        const GameOrder& order = unit.games[index];
        const int game = static_cast<int>(index);
        GameRecord record;
        record.started = clock();
        if (!report(GameStarted{unit.id, game, record.started})) return;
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
        if (!report(GameFinished{unit.id, game, record})) return;
    }
}

}  // namespace tarn
