#pragma once

#include <cstdint>
#include <vector>

#include "evolution/tool_options.h"
#include "weights/population.h"
#include "workers/progress_line.h"
#include "workers/worker_pool.h"

namespace tarn {

// "evolution n" on a pool of workers: the same generations, files and console
// lines as the console's tool, with each match a unit played on its own
// worker. A match starts once no earlier match not yet applied can change
// either of its members; results are applied, logged and checkpointed in
// match order, so every mutate sees the population as the sequential
// algorithm leaves it. The tool's generator (seeded from options.seed) draws
// the first population, every generation's opponents and unit seeds when the
// generation is planned, and the mutations as results are applied.
class ParallelEvolution {
  public:
    ParallelEvolution(WorkerPool& pool, ToolOptions options, ProgressLine& progress);
    void evolve(int n);

  private:
    enum class MatchState { WAITING, RUNNING, DONE };
    struct Match {
        int i = 0;
        int k = 0;
        std::uint64_t id = 0;
        std::uint32_t seed = 0;
        MatchState state = MatchState::WAITING;
        std::vector<GameRecord> games;
        // Games counted in the progress, so that a replayed game counts once.
        int gamesCounted = 0;
    };

    std::filesystem::path file(const char* name) const { return options_.directory / name; }
    void planGeneration(int first);
    bool canStart(std::size_t match) const;
    void startMatches();
    WorkUnit unitOf(const Match& match) const;
    void handle(const PoolEvent& event);
    void applyFinishedMatches();
    Match& matchOf(std::uint64_t id);
    // Counts the match's games up to `games` as done and shows the progress.
    void countGames(Match& match, int games);

    WorkerPool& pool_;
    ToolOptions options_;
    ProgressLine& progress_;
    Population population_;
    std::vector<Match> matches_;
    // Matches of earlier generations of this run, for ids and game numbers.
    std::uint64_t matchesBefore_ = 0;
    std::size_t nextToApply_ = 0;
    int generation_ = 0;
    int generations_ = 0;
    long long gamesDone_ = 0;
    long long gamesTotal_ = 0;
};

}  // namespace tarn
