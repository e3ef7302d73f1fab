#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_options.h"
#include "games/match_game.h"
#include "workers/worker_pool.h"

namespace tarn::tool {

// Game `index` of a selfplay or match run as a unit of its own: engine 1 and
// engine 2, the limits of a move, and the order (colours, names, start) with the
// index's round and seed.
WorkUnit toolGameUnit(const std::string& event, int index, const MatchPlayer& engine1,
                      const MatchPlayer& engine2, const GameSettings& settings, GameOrder order);

// The workers of a selfplay or match run: local worker processes, or the other
// ranks of an MPI job.
class GameWorkers {
  public:
    // Up to `jobs` local worker processes, started for each run of units.
    explicit GameWorkers(int jobs) : count_(jobs) {}
    // The ranks behind the pool.
    GameWorkers(WorkerPool& ranks, int count) : ranks_(&ranks), count_(count) {}

    // How many there are, for the settings line.
    int count() const { return count_; }

    // Plays the units (locally on no more workers than there are units) and hands
    // each finished unit to onDone, in finishing order; onDone returning false ends
    // the run early; a unit that `wanted` refuses when its turn comes is passed
    // over. Ranks can stop only between units: they end the games they hold
    // first, whose results are dropped. The reason when the workers cannot be
    // started or are lost.
    std::optional<std::string> play(const std::vector<WorkUnit>& units,
                                    const std::function<bool(const UnitDone&)>& onDone,
                                    const std::function<bool(const WorkUnit&)>& wanted = {});

  private:
    WorkerPool* ranks_ = nullptr;
    int count_;
};

// Runs `lead` with the run's workers: local ones, or with --mpi on rank 0 of the
// job while the other ranks play (their status is 0). The lead's status.
int runWithGameWorkers(const GameLimitOptions& limits,
                       const std::function<int(GameWorkers&)>& lead);

}  // namespace tarn::tool
