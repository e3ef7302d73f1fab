#include "game_options.h"

#include <climits>
#include <fstream>
#include <memory>
#include <thread>

#include "board/board.h"
#include "board/fen.h"

namespace tarn::tool {

int defaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

bool readGameOption(const Arguments& args, std::size_t& i, GameSettings& settings, int& jobs,
                    std::optional<std::string>& error) {
    if (args[i] == "--depth") {
        error = readOption(args, i, settings.depth, 1, 60);
    } else if (args[i] == "--time" || args[i] == "--move-time") {
        error = readOption(args, i, settings.timePerMove, 1, INT_MAX);
    } else if (args[i] == "--seed") {
        error = readOption(args, i, settings.seed, 0u, UINT32_MAX);
    } else if (args[i] == "--jobs") {
        error = readOption(args, i, jobs, 1, 1024);
    } else {
        return false;
    }
    return true;
}

std::optional<std::string> readOpenings(const std::string& path, std::vector<std::string>& fens) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    auto board = std::make_unique<Board>();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (auto error = setFromFen(*board, line)) {
            return path + ":" + std::to_string(number) + ": " + *error;
        }
        fens.push_back(line);
    }
    if (fens.empty()) return path + ": no positions";
    return std::nullopt;
}

}  // namespace tarn::tool
