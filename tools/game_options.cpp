/*
 * Reads and checks the move limits and worker settings that game-playing commands share, words
 * them for the settings line, and loads opening positions from a FEN list. A command's argument
 * loop offers its words to readGameOption, which fills a GameLimitOptions and notes which options
 * were given. finishGameOptions then uses those notes to refuse contradictions and to settle depth
 * and time, so it has to run before the settings are printed or played. Errors travel as optional
 * strings, empty on success.
 */
#include "game_options.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "board/board.h"
#include "board/fen.h"
#include "files/text_files.h"
#include "text/words.h"
#include "workers/work_unit.h"

namespace tarn::tool {

namespace {

// A FEN is under 100 bytes; a suite of a million of them under 100 MiB.
constexpr std::size_t OPENING_LINE_LIMIT = 4096;
constexpr std::uintmax_t OPENINGS_FILE_LIMIT = std::uintmax_t{256} << 20;

}  // namespace

int defaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; one core is then assumed, which
    // also keeps the limit in checkJobs above zero.
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::optional<std::string> checkJobs(int jobs) {
    const int most = 4 * defaultJobs();
    // With 8 cores, 32 jobs pass and 33 are refused.
    if (jobs <= most) return std::nullopt;
    return "--jobs " + std::to_string(jobs) + " is far beyond this machine's " +
           std::to_string(defaultJobs()) + " cores (at most " + std::to_string(most) + ")";
}

bool readGameOption(const Arguments& args, std::size_t& i, GameLimitOptions& options,
                    std::optional<std::string>& error) {
    GameSettings& settings = options.settings;
    if (args[i] == "--depth") {
        error = readOption(args, i, settings.depth, 1, MAX_TOOL_DEPTH);
        options.depthGiven = true;
    } else if (args[i] == "--time" || args[i] == "--move-time") {
        error = readOption(args, i, settings.timePerMove, 1, INT_MAX);
        options.timeGiven = true;
    } else if (args[i] == "--tc") {
        if (i + 1 >= args.size()) {
            error = "missing value after --tc";
        } else if (!(settings.clock = parseTimeControl(args[++i]))) {
            // The condition above has already advanced i, so args[i] is the rejected value here,
            // not the option.
            error = "bad value '" + args[i] + "' for --tc (BASE+INC in seconds, e.g. 10+0.1)";
        }
    } else if (args[i] == "--nodes") {
        // NO_NODE_LIMIT itself marks an absent limit, so the largest count accepted is one below
        // it.
        error = readOption(args, i, settings.nodes, std::int64_t{1}, NO_NODE_LIMIT - 1);
    } else if (args[i] == "--grace") {
        error = readOption(args, i, settings.timeGraceMs, std::int64_t{0}, std::int64_t{60000});
    } else if (args[i] == "--overhead") {
        error = readOption(args, i, settings.moveOverheadMs, std::int64_t{0}, std::int64_t{60000});
    } else if (args[i] == "--seed") {
        error = readOption(args, i, settings.seed, 0u, UINT32_MAX);
    } else if (args[i] == "--jobs") {
        error = readOption(args, i, options.jobs, 1, 1024);
        options.jobsGiven = true;
    } else if (args[i] == "--mpi") {
        options.mpi = true;
    } else {
        return false;
    }
    // True means the word was recognised, even when its value was bad, so callers must test error
    // as well.
    return true;
}

std::optional<std::string> finishGameOptions(GameLimitOptions& options) {
    GameSettings& settings = options.settings;
    if (settings.clock && options.timeGiven) return "--tc and --time exclude each other";
    if (options.mpi && options.jobsGiven)
        return "--jobs does not go with --mpi: the ranks are the workers";
    if (auto error = checkJobs(options.jobs)) return error;
    const bool unbounded = settings.clock || settings.nodes != NO_NODE_LIMIT;
    // Otherwise the default depth could end a search before its clock or node count did. With
    // --time alone the default depth stays in force.
    if (unbounded && !options.depthGiven) settings.depth = MAX_TOOL_DEPTH;
    if (settings.clock) settings.timePerMove = NO_TIME_LIMIT;
    return std::nullopt;
}

std::string limitsText(const GameSettings& settings) {
    std::string text;
    if (settings.clock) {
        text = "tc " + timeControlText(*settings.clock) + " (move overhead " +
               std::to_string(settings.moveOverheadMs) + " ms, grace " +
               std::to_string(settings.timeGraceMs) + " ms)";
    } else {
        text = std::to_string(settings.timePerMove) + " ms per move";
    }
    text += ", depth " + std::to_string(settings.depth) + ", nodes ";
    text += settings.nodes == NO_NODE_LIMIT ? "no limit" : std::to_string(settings.nodes);
    return text + ", seed " + std::to_string(settings.seed);
}

std::optional<std::string> readOpenings(const std::string& path, std::vector<std::string>& fens) {
    std::error_code status;
    // Checked before opening, since opening a named pipe could block. The error_code overloads
    // report failures without throwing.
    if (!std::filesystem::is_regular_file(path, status)) {
        return "cannot read " + path +
               (std::filesystem::exists(path, status) ? ": not a regular file" : "");
    }
    if (std::filesystem::file_size(path, status) > OPENINGS_FILE_LIMIT) {
        return "cannot read " + path + ": larger than " +
               std::to_string(OPENINGS_FILE_LIMIT >> 20) + " MiB";
    }
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    auto board = std::make_unique<Board>();
    std::string line;
    bool cut = false;
    // The number counts blank and comment lines too, so a message points at the line an editor
    // shows.
    for (int number = 1; getBoundedLine(in, line, OPENING_LINE_LIMIT, cut); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (cut) return where + "longer than " + std::to_string(OPENING_LINE_LIMIT) + " bytes";
        // Stripped before the blank test, so that an empty line with a Windows ending is skipped
        // rather than parsed as a FEN.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (auto error = setFromFen(*board, line)) return where + printableExcerpt(*error, 200);
        // A game from there would end before its first move, scored as won or drawn.
        if (board->generateMoves().empty()) return where + "no legal move: mate or stalemate";
        // Lines are appended as they pass, so after an error fens still holds those before the bad
        // line.
        fens.push_back(line);
    }
    if (fens.empty()) return path + ": no positions";
    return std::nullopt;
}

}  // namespace tarn::tool
