// evolution and test: the console's tuning tools on every core, or on the
// ranks of an MPI job; worker: the mode their worker processes run in.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "commands.h"
#include "game_options.h"
#include "mpi_ranks.h"
#include "reports/match_log.h"
#include "weights/population.h"
#include "workers/parallel_evolution.h"
#include "workers/parallel_testing_match.h"
#include "workers/pipe_transport.h"
#include "workers/worker_loop.h"

namespace tarn::tool {

namespace {

constexpr int MAX_JOBS = 4096;
// The log's summary stands in its last few lines.
constexpr std::streamoff SUMMARY_BYTES = 4096;

// The end of a regular file; empty for anything else.
std::string tailOf(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "";
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size <= 0) return "";
    in.seekg(std::max<std::streamoff>(size - SUMMARY_BYTES, 0));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TuningArguments {
    int count = 0;
    int jobs = 0;
    bool mpi = false;
    ToolOptions options;
};

// Which limits of the searches the arguments gave.
struct GivenLimits {
    bool time = false;
    bool depth = false;
    bool nodes = false;
};

// Reads --move-time, --depth or --nodes at args[i]; false when args[i] is none of them.
bool readSearchLimit(const Arguments& args, std::size_t& i, ToolOptions& options,
                     GivenLimits& given, std::optional<std::string>& error) {
    if (args[i] == "--move-time") {
        int time = 0;
        error = readOption(args, i, time, INT_MIN, INT_MAX - 1);
        options.timePerMove = time;
        given.time = true;
    } else if (args[i] == "--depth") {
        error = readOption(args, i, options.depthLimit, 1, MAX_TOOL_DEPTH);
        given.depth = true;
    } else if (args[i] == "--nodes") {
        error = readOption(args, i, options.nodesPerMove, std::int64_t{1}, NO_NODE_LIMIT - 1);
        given.nodes = true;
    } else {
        return false;
    }
    return true;
}

// A depth or node count without a time: they alone end every search, and a node
// count searches as deep as it allows.
void settleSearchLimits(const GivenLimits& given, ToolOptions& options) {
    if ((given.depth || given.nodes) && !given.time) options.timePerMove = NO_TIME_LIMIT;
    if (given.nodes && !given.depth) options.depthLimit = MAX_TOOL_DEPTH;
}

// N [--jobs J] [--move-time MS] [--depth D] [--nodes N] [--seed S] [--mpi]; the reason when
// malformed.
template <typename Tool>
std::optional<std::string> readTuningArguments(const Arguments& args, TuningArguments& parsed) {
    bool haveCount = false;
    bool haveJobs = false;
    GivenLimits given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> error;
        if (readSearchLimit(args, i, parsed.options, given, error)) {
        } else if (args[i] == "--jobs") {
            error = readOption(args, i, parsed.jobs, 1, MAX_JOBS);
            haveJobs = true;
        } else if (args[i] == "--seed") {
            unsigned seed = 0;
            error = readOption(args, i, seed, 0u, UINT32_MAX);
            parsed.options.seed = seed;
        } else if (args[i] == "--mpi") {
            parsed.mpi = true;
        } else if (!haveCount) {
            const auto count = readNumber(args[i], INT_MIN, INT_MAX);
            if (!count) error = "bad count '" + args[i] + "'";
            parsed.count = count.value_or(0);
            haveCount = true;
        } else {
            error = "unexpected argument '" + args[i] + "'";
        }
        if (error) return error;
    }
    if (!haveCount) return "expected a count";
    if (parsed.mpi && haveJobs) return "--jobs does not go with --mpi: the ranks are the workers";
    settleSearchLimits(given, parsed.options);
    if (!haveJobs) parsed.jobs = defaultJobs();
    if (auto error = checkJobs(parsed.jobs)) return error;
    // No more workers than games to play at once: a test's games, a generation's matches.
    const int units = std::is_same_v<Tool, ParallelEvolution> ? POPULATION_SIZE - 1 : parsed.count;
    parsed.jobs = std::clamp(parsed.jobs, 1, std::max(units, 1));
    return std::nullopt;
}

// The test's totals with Engine 1's Elo, from the summary of its log. On
// standard error: standard output and the log stay as the console's tool has them.
void printTestTotals(const ToolOptions& options) {
    const std::optional<MatchScore> score = testSummaryOf(tailOf(options.directory / TESTING_FILE));
    if (!score) return;
    const EloEstimate elo = eloOfGames(*score);
    std::cerr << "test: Engine 1 (the population's average) against Engine 2 (the defaults): "
              << score->games() << " games, +" << score->wins << " =" << score->draws << " -"
              << score->losses << ", Elo " << formatNumber("%+.1f", elo.elo) << " ["
              << formatNumber("%+.1f", elo.lower) << ", " << formatNumber("%+.1f", elo.upper)
              << "]\n";
}

template <typename Tool>
void runOn(Transport& transport, const TuningArguments& parsed) {
    WorkerPool pool(transport, std::cerr);
    ProgressLine progress(std::cerr, ::isatty(STDERR_FILENO) == 1);
    Tool tool(pool, parsed.options, progress);
    if constexpr (std::is_same_v<Tool, ParallelEvolution>) {
        tool.evolve(parsed.count);
    } else {
        tool.testGames(parsed.count);
        printTestTotals(parsed.options);
    }
}

template <typename Tool>
int runTuningCommand(const Arguments& args) {
    TuningArguments parsed;
    if (const auto error = readTuningArguments<Tool>(args, parsed)) return fail(*error);
    try {
        if (parsed.mpi) {
            return runOnMpiRanks([&](Transport& transport) {
                runOn<Tool>(transport, parsed);
                return 0;
            });
        }
        PipeTransport transport(parsed.jobs, {"/proc/self/exe", "worker"});
        runOn<Tool>(transport, parsed);
    } catch (const std::runtime_error& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace

int evolutionCommand(const Arguments& args) {
    return runTuningCommand<ParallelEvolution>(args);
}

int testCommand(const Arguments& args) {
    return runTuningCommand<ParallelTestingMatch>(args);
}

int workerCommand(const Arguments& args) {
    if (!args.empty()) return fail("worker takes no arguments");
    runPipeWorker();
    return 0;
}

}  // namespace tarn::tool
