#include <fstream>
#include <ostream>

#include "evolution/engine_pair.h"
#include "files/text_files.h"
#include "games/calendar_time.h"
#include "games/console_record.h"

namespace tarn {

const char* testOutcomeLine(GameOutcome outcome) {
    switch (outcome) {
        case GameOutcome::ENGINE1_WON:
            return "\nEngine 1 wins\n";
        case GameOutcome::ENGINE2_WON:
            return "\nEngine 2 wins\n";
        case GameOutcome::DRAW:
            return "\nDraw\n";
        case GameOutcome::UNFINISHED:
            return "";
    }
    return "";
}

void EnginePair::createTestEngines() {
    // Without a population file the average is that of 50 default vectors.
    Population population;
    readMembers(file(MEMBERS_FILE), population);
    if (const auto warning = partialPopulationWarning(file(MEMBERS_FILE))) {
        warnings() << *warning << std::endl;
    }
    engine1 = createEngineWithParameters(averageOf(population));
    engine2 = createEngineWithParameters(EvaluationParameters{});
    engine1Wins = 0;
    engine2Wins = 0;
}

void EnginePair::testGames(int n) {
    // A negative count plays no game, like 0, and keeps the summary's draws at 0.
    const int games = n < 0 ? 0 : n;
    createTestEngines();
    const int timePerMove = options_.timePerMove.value_or(TEST_TIME_PER_MOVE);

    std::ofstream pgn = openLog(file(TESTING_FILE), std::ios::trunc, warnings());
    bool engine1White = true;
    for (int game = 1; game <= games; ++game) {
        const std::tm started = localTime(options_.clock());
        newGame(*engine1, true);
        newGame(*engine2, true);
        out() << "\ngame " << game << " started " << std::flush;
        // The record is written whole once the game is over, when its result is known.
        const PlayedGame played = playGame(engine1White, timePerMove);
        const GameOutcome outcome = outcomeOf(played.result, engine1White);
        if (game > 1) pgn << "\n\n";
        pgn << consoleRecordText(started, game, engine1White ? "Engine 1" : "Engine 2",
                                 engine1White ? "Engine 2" : "Engine 1", played)
            << std::flush;
        out() << testOutcomeLine(outcome) << std::flush;
        engine1White = !engine1White;
        if (game == games) break;  // no increment past the largest int
    }
    pgn << "\n\nEngine 1 wins: " << engine1Wins << "\nEngine 2 wins: " << engine2Wins
        << "\nDraws: " << games - engine1Wins - engine2Wins << '\n';
    closeLog(pgn, file(TESTING_FILE), warnings());
    engine1.reset();
    engine2.reset();
}

}  // namespace tarn
