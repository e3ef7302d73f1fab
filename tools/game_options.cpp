#include "game_options.h"

#include <climits>
#include <ctime>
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

std::vector<std::pair<std::string, std::string>> gameTags(const std::string& event, int round,
                                                          const std::string& white,
                                                          const std::string& black) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y.%m.%d", &local);
    return {{"Event", event}, {"Site", "Home"}, {"Date", date}, {"Round", std::to_string(round)},
            {"White", white}, {"Black", black}};
}

}  // namespace tarn::tool
