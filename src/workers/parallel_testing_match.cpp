/*
 * Plays a number of independent test games on the worker pool and logs them. testGames seeds the
 * generator, has plan build one unit per game, and lets playAll feed the events to handle, which
 * prints and counts results as they arrive and passes the records to an OrderedOutput. The unit id
 * is the game number throughout, which is what puts the records in order.
 */
#include "workers/parallel_testing_match.h"

#include <fstream>
#include <ostream>

#include "board/random.h"
#include "files/text_files.h"
#include "weights/population.h"

namespace tarn {

ParallelTestingMatch::ParallelTestingMatch(WorkerPool& pool, ToolOptions options,
                                           ProgressLine& progress)
    : pool_(pool), options_(std::move(options)), progress_(progress) {}

std::vector<WorkUnit> ParallelTestingMatch::plan(int games) const {
    // Without a population file the average is that of 50 default vectors.
    Population population;
    readMembers(options_.directory / MEMBERS_FILE, population);
    if (const auto warning = partialPopulationWarning(options_.directory / MEMBERS_FILE)) {
        *options_.warnings << *warning << std::endl;
    }
    const EvaluationParameters average = averageOf(population);
    std::vector<WorkUnit> units;
    for (int game = 1; game <= games; ++game) {
        WorkUnit unit;
        unit.id = static_cast<std::uint64_t>(game);
        unit.weights1 = average;
        unit.timePerMove = options_.timePerMove.value_or(TEST_TIME_PER_MOVE);
        unit.depthLimit = options_.depthLimit;
        unit.nodesPerMove = options_.nodesPerMove;
        // Drawn from the seeded generator in game order, before any game starts, so the seeds do
        // not depend on which worker finishes first.
        unit.seed = drawUnitSeed();
        unit.clearHash = true;
        GameOrder order;
        // Engine 1, which plays with the average, has white in the odd games.
        order.engine1White = game % 2 == 1;
        order.seed = unit.seed + 1;
        order.round = game;
        order.whiteName = order.engine1White ? "Engine 1" : "Engine 2";
        order.blackName = order.engine1White ? "Engine 2" : "Engine 1";
        unit.games.push_back(order);
        units.push_back(unit);
        if (game == games) break;  // no increment past the largest int
    }
    return units;
}

void ParallelTestingMatch::handle(const PoolEvent& event, OrderedOutput& records) {
    std::ostream& out = *options_.out;
    if (const auto* started = std::get_if<GameStarted>(&event)) {
        out << "\ngame " << started->unit << " started " << std::flush;
        return;
    }
    const auto& done = std::get<UnitDone>(event);
    // A unit holds a single game, so the first record is the only one.
    const GameRecord& record = done.games.front();
    out << testOutcomeLine(record.outcome) << std::flush;
    if (record.outcome == GameOutcome::ENGINE1_WON) ++engine1Wins_;
    if (record.outcome == GameOutcome::ENGINE2_WON) ++engine2Wins_;
    // Game 3 finishing before game 2 is held back here, though its outcome is already on the
    // console.
    records.add(static_cast<int>(done.unit), record.pgn);
    progress_.show("test:", ++gamesDone_, games_);
}

void ParallelTestingMatch::testGames(int n) {
    // Must come before plan, which draws the unit seeds.
    seedRandom(options_.seed.value_or(static_cast<unsigned>(options_.clock())));
    // A negative count plays no game, like 0, and keeps the summary's draws at 0.
    games_ = n < 0 ? 0 : n;
    const std::filesystem::path path = options_.directory / TESTING_FILE;
    std::ofstream pgn = openLog(path, std::ios::trunc, *options_.warnings);
    // Games are numbered from 1, their records a blank line apart.
    OrderedOutput records(pgn, 1, "\n\n");
    playAll(pool_, plan(games_), [&](const PoolEvent& event) { handle(event, records); });
    // Draws are what the wins leave over: 10 games with 4 and 3 wins give 3. A game with any other
    // outcome, unfinished ones included, is thus counted as a draw.
    pgn << "\n\nEngine 1 wins: " << engine1Wins_ << "\nEngine 2 wins: " << engine2Wins_
        << "\nDraws: " << games_ - engine1Wins_ - engine2Wins_ << '\n';
    closeLog(pgn, path, *options_.warnings);
    progress_.end();
}

}  // namespace tarn
