/*
 * Plays batches of games on local worker processes or MPI ranks and hands back the results.
 * toolGameUnit packs one game into a unit; runWithGameWorkers picks the kind of workers and passes
 * them to the lead, whose calls of GameWorkers::play feed units to a WorkerPool through playOn.
 * Local workers live for one call of play, while the ranks' pool lasts as long as the lead.
 */
#include "game_workers.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "mpi_ranks.h"
#include "workers/pipe_transport.h"

namespace tarn::tool {

namespace {

// Units are handed out only as workers come free, so that an early end leaves none queued.
void playOn(WorkerPool& pool, const std::vector<WorkUnit>& units,
            const std::function<bool(const UnitDone&)>& onDone,
            const std::function<bool(const WorkUnit&)>& wanted) {
    std::size_t next = 0;
    while (next < units.size() || pool.unitsInFlight() > 0) {
        while (next < units.size() && pool.idleWorkers() > 0) {
            const WorkUnit& unit = units[next++];
            if (!wanted || wanted(unit)) pool.start(unit);
        }
        // Happens when wanted has refused all the remaining units: with nothing in flight there is
        // no result to wait for.
        if (pool.unitsInFlight() == 0) continue;
        const PoolEvent event = pool.next();
        // Events other than a finished unit are passed over. Returning early can leave units in
        // flight, which play has to deal with.
        if (const auto* done = std::get_if<UnitDone>(&event); done && !onDone(*done)) return;
    }
}

}  // namespace

WorkUnit toolGameUnit(const std::string& event, int index, const MatchPlayer& engine1,
                      const MatchPlayer& engine2, const GameSettings& settings, GameOrder order) {
    WorkUnit unit;
    unit.id = static_cast<std::uint64_t>(index);
    unit.weights1 = engine1.weights;
    unit.weights2 = engine2.weights;
    unit.search1 = engine1.search;
    unit.search2 = engine2.search;
    unit.outside1 = engine1.outside;
    unit.outside2 = engine2.outside;
    unit.network1 = engine1.network;
    unit.network2 = engine2.network;
    unit.constants1 = engine1.constants;
    unit.constants2 = engine2.constants;
    setToolGameLimits(unit, settings);
    unit.kind = GameKind::TOOL;
    unit.event = event;
    // Base seed 7 and index 3 give seed 10 and round 4, replacing whatever the caller set in these
    // two fields.
    order.seed = settings.seed + static_cast<std::uint32_t>(index);
    order.round = index + 1;
    unit.games.push_back(std::move(order));
    return unit;
}

std::optional<std::string> GameWorkers::play(const std::vector<WorkUnit>& units,
                                             const std::function<bool(const UnitDone&)>& onDone,
                                             const std::function<bool(const WorkUnit&)>& wanted) {
    try {
        if (ranks_ != nullptr) {
            // This pool outlives the call, so units left by an early end are drained below; their
            // results would otherwise reach the next run.
            playOn(*ranks_, units, onDone, wanted);
            while (ranks_->unitsInFlight() > 0) ranks_->next();
            return std::nullopt;
        }
        // No worker without a unit to play.
        const int workers = static_cast<int>(std::clamp<std::size_t>(
            units.size(), 1, static_cast<std::size_t>(std::max(count_, 1))));
        // Starts this same program with its worker command. 8 jobs and 3 units give 3 workers; no
        // units still give one.
        PipeTransport transport(workers, {"/proc/self/exe", "worker"});
        WorkerPool pool(transport, std::cerr);
        playOn(pool, units, onDone, wanted);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::nullopt;
}

int runWithGameWorkers(const GameLimitOptions& limits,
                       const std::function<int(GameWorkers&)>& lead) {
    if (!limits.mpi) {
        GameWorkers workers(limits.jobs);
        return lead(workers);
    }
    return runOnMpiRanks([&](Transport& transport) {
        WorkerPool pool(transport, std::cerr);
        GameWorkers ranks(pool, transport.workerCount());
        return lead(ranks);
    });
}

}  // namespace tarn::tool
