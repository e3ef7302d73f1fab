/*
 * Carries a tool game's limits into a work unit and back out as settings, and draws seeds from the
 * shared generator.
 */
#include "workers/work_unit.h"

#include "board/random.h"

namespace tarn {

// A limit copied here but not in toolGameSettingsOf would be lost, leaving the GameSettings
// default.
void setToolGameLimits(WorkUnit& unit, const GameSettings& settings) {
    unit.timePerMove = settings.timePerMove;
    unit.depthLimit = settings.depth;
    unit.nodesPerMove = settings.nodes;
    unit.clock = settings.clock;
    unit.moveOverheadMs = settings.moveOverheadMs;
    unit.timeGraceMs = settings.timeGraceMs;
}

GameSettings toolGameSettingsOf(const WorkUnit& unit, const GameOrder& order) {
    GameSettings settings;
    settings.timePerMove = unit.timePerMove;
    settings.depth = unit.depthLimit;
    // Comes from the order, since setToolGameLimits does not keep the settings' seed.
    settings.seed = order.seed;
    settings.nodes = unit.nodesPerMove;
    settings.clock = unit.clock;
    settings.moveOverheadMs = unit.moveOverheadMs;
    settings.timeGraceMs = unit.timeGraceMs;
    return settings;
}

std::uint32_t drawUnitSeed() {
    // Two statements: the order of the draws is fixed.
    const auto high = static_cast<std::uint32_t>(nextRandom());
    // Draws of 1, then 2 give 32768 + 2 = 32770; swapped, 65537.
    return high << 15 | static_cast<std::uint32_t>(nextRandom());
}

}  // namespace tarn
