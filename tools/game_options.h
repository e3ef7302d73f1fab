#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "games/match_game.h"

namespace tarn::tool {

// The machine's cores.
int defaultJobs();

// The reason when a count of workers lies far beyond the machine (four per core).
std::optional<std::string> checkJobs(int jobs);

// The limits of the moves of selfplay and match as read from their options,
// and where their games are played.
struct GameLimitOptions {
    GameSettings settings;
    int jobs = defaultJobs();
    // The other ranks of an MPI job are the workers.
    bool mpi = false;
    bool depthGiven = false;
    bool timeGiven = false;
    bool jobsGiven = false;
};

// Reads --depth, --time (or --move-time), --tc, --nodes, --overhead, --grace, --seed, --jobs
// or --mpi at args[i]; false when args[i] is none of them. A malformed value leaves
// its reason in `error`.
bool readGameOption(const Arguments& args, std::size_t& i, GameLimitOptions& options,
                    std::optional<std::string>& error);

// After the last option: a clock or a node count without --depth searches as deep
// as they allow; the reason when the options contradict each other.
std::optional<std::string> finishGameOptions(GameLimitOptions& options);

// The limits for the settings line at the start of a run: "tc 10+0.1 (move overhead
// 10 ms, grace 25 ms), depth 60, nodes no limit".
std::string limitsText(const GameSettings& settings);

// The FENs of an opening file, one a line (blank lines and '#' lines skipped),
// each checked; the reason when the file cannot be read or a FEN is bad.
std::optional<std::string> readOpenings(const std::string& path, std::vector<std::string>& fens);

}  // namespace tarn::tool
