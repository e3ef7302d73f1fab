#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "board/move.h"
#include "search/observer.h"

namespace tarn {

// The range of UCI_Elo, and the Elo a Skill Level stands for.
inline constexpr int MIN_UCI_ELO = 1320;
inline constexpr int MAX_UCI_ELO = 2000;
inline constexpr int MAX_SKILL_LEVEL = 20;

// How a limited Tarn plays: a node budget per move, and the best lines it chooses
// among, each within `margin` centipawns of the best.
struct StrengthLimit {
    std::int64_t nodes = 0;
    int lines = 1;
    int margin = 0;
};

StrengthLimit strengthFor(int elo);
// Skill Level 0 to 19 as an Elo of the range; 20 is full strength.
int eloOfSkill(int level);

// A move of the lines within the margin of the best, the better ones more often.
Move pickMove(const std::vector<RootLine>& lines, int margin, std::mt19937& random);

}  // namespace tarn
