#pragma once

#include "evolution/tool_options.h"
#include "workers/ordered_output.h"
#include "workers/progress_line.h"
#include "workers/worker_pool.h"

namespace tarn {

// "test n" on a pool of workers: the same games, console lines and
// "Testing.pgn" as the console's tool, each game a unit of its own on a
// fresh pair of engines, the records written in game order as they complete.
class ParallelTestingMatch {
  public:
    ParallelTestingMatch(WorkerPool& pool, ToolOptions options, ProgressLine& progress);
    void testGames(int n);

  private:
    std::vector<WorkUnit> plan(int games) const;
    void handle(const PoolEvent& event, OrderedOutput& records);

    WorkerPool& pool_;
    ToolOptions options_;
    ProgressLine& progress_;
    int games_ = 0;
    int engine1Wins_ = 0;
    int engine2Wins_ = 0;
    int gamesDone_ = 0;
};

}  // namespace tarn
