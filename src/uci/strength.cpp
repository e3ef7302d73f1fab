#include "uci/strength.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Calibrated against Stockfish's own UCI_Elo in refereed games (README): the node
// budget doubles every ELO_PER_DOUBLING points, the weaker levels also choose among
// near-best moves.
constexpr double NODES_AT_TOP = 75000;
constexpr double ELO_PER_DOUBLING = 120;
constexpr int NOISE_BELOW = MAX_UCI_ELO;

}  // namespace

StrengthLimit strengthFor(int elo) {
    elo = std::clamp(elo, MIN_UCI_ELO, MAX_UCI_ELO);
    StrengthLimit limit;
    const double doublings = (MAX_UCI_ELO - elo) / ELO_PER_DOUBLING;
    limit.nodes = std::max<std::int64_t>(
        static_cast<std::int64_t>(NODES_AT_TOP / std::pow(2.0, doublings)), 64);
    if (elo < NOISE_BELOW) {
        limit.lines = 4;
        limit.margin = (NOISE_BELOW - elo) / 4;
    }
    return limit;
}

int eloOfSkill(int level) {
    level = std::clamp(level, 0, MAX_SKILL_LEVEL);
    return MIN_UCI_ELO + (MAX_UCI_ELO - MIN_UCI_ELO) * level / MAX_SKILL_LEVEL;
}

// Each line within the margin is drawn with a weight that falls linearly to zero at
// the margin, so a move far worse than the best is never played.
Move pickMove(const std::vector<RootLine>& lines, int margin, std::mt19937& random) {
    if (lines.empty()) return Move{};
    if (margin <= 0 || lines.size() == 1) return lines.front().move;
    const int best = lines.front().score;
    std::vector<double> weights;
    for (const RootLine& line : lines)
        weights.push_back(std::max(0.0, 1.0 - static_cast<double>(best - line.score) / margin));
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
    return lines[draw(random)].move;
}

}  // namespace tarn
