#include "uci/info_line.h"

#include <algorithm>

#include "board/board.h"
#include "search/hash_table.h"
#include "search/scores.h"
#include "uci/uci_move.h"

namespace tarn {

namespace {

constexpr std::uint32_t HASHFULL_SAMPLE = 1000;

}  // namespace

std::string scoreText(const SearchReport& report) {
    if (report.mate) return "mate " + std::to_string(*report.mate);
    return "cp " + std::to_string(report.score);
}

// A mate at ply p scores MATE_SCORE - p for the mating side; but quiescence gives the
// full MATE_SCORE at any depth, and hash entries keep the ply of the search that stored
// them, so only the line can tell the distance: it must end in the mate the score claims.
std::optional<int> provenMateDistance(Board& board, int score, const std::vector<Move>& line) {
    if (score <= MATE_BOUND && score >= -MATE_BOUND) return std::nullopt;
    for (const Move& move : line) board.makeMove(move);
    const int side = board.sideToMove;
    const bool mated =
        board.generateMoves().empty() && board.isAttacked(board.kingSquare[side], side);
    for (std::size_t i = 0; i < line.size(); ++i) board.unmakeMove();
    const int plies = static_cast<int>(line.size());
    // An odd line mates the opponent, an even one the side to move.
    if (!mated || (plies % 2 == 1) != (score > 0)) return std::nullopt;
    return score > 0 ? (plies + 1) / 2 : -(plies / 2);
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
        std::to_string(report.milliseconds) + " hashfull " + std::to_string(report.hashfull) +
        (report.tablebaseHits ? " tbhits " + std::to_string(*report.tablebaseHits) : "");
    if (!report.finished) return "info " + counts;
    std::string text = "info depth " + std::to_string(report.depth) + " seldepth " +
                       std::to_string(report.selectiveDepth);
    if (report.lineNumber > 0) text += " multipv " + std::to_string(report.lineNumber);
    text += " score " + scoreText(report);
    if (report.lowerBound) text += " lowerbound";
    if (report.upperBound) text += " upperbound";
    text += ' ' + counts;
    if (!report.line.empty()) text += " pv";
    for (const Move& move : report.line) text += ' ' + uciMoveText(move);
    return text;
}

}  // namespace tarn
