#include "uci/info_line.h"

#include <algorithm>

#include "search/hash_table.h"
#include "search/search.h"
#include "uci/uci_move.h"

namespace tarn {

namespace {

constexpr std::uint32_t HASHFULL_SAMPLE = 1000;

}  // namespace

// A mate at ply p scores MATE_SCORE - p for the mating side. Quiescence may give the
// full MATE_SCORE at any depth, which reads as the nearest mate.
std::string scoreText(int score) {
    if (score > MATE_BOUND)
        return "mate " + std::to_string(std::max((MATE_SCORE - score + 1) / 2, 1));
    if (score < -MATE_BOUND)
        return "mate " + std::to_string(-std::max((MATE_SCORE + score) / 2, 1));
    return "cp " + std::to_string(score);
}

int hashfull(const HashTable& table) {
    const auto sample = std::min(static_cast<std::uint32_t>(table.size()), HASHFULL_SAMPLE);
    if (sample == 0) return 0;
    std::uint32_t used = 0;
    for (std::uint32_t i = 0; i < sample; ++i)
        if (table.at(i).bound != 0) ++used;
    return static_cast<int>(used * 1000 / sample);
}

std::string infoLine(const SearchReport& report) {
    const std::int64_t nps = report.nodes * 1000 / std::max<std::int64_t>(report.milliseconds, 1);
    const std::string counts =
        "nodes " + std::to_string(report.nodes) + " nps " + std::to_string(nps) + " time " +
        std::to_string(report.milliseconds) + " hashfull " + std::to_string(report.hashfull);
    if (!report.finished) return "info " + counts;
    std::string text = "info depth " + std::to_string(report.depth) + " seldepth " +
                       std::to_string(report.selectiveDepth) + " score " + scoreText(report.score);
    if (report.lowerBound) text += " lowerbound";
    if (report.upperBound) text += " upperbound";
    text += ' ' + counts;
    if (!report.line.empty()) text += " pv";
    for (const Move& move : report.line) text += ' ' + uciMoveText(move);
    return text;
}

}  // namespace tarn
