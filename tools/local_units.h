#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tuning/match_game.h"
#include "workers/worker_pool.h"

namespace tarn::tool {

// Game `index` of a selfplay or match run as a unit of its own: engine 1 and
// engine 2, the limits of a move, and the order (colours, names, start) with the
// index's round and seed.
WorkUnit matchUnit(const std::string& event, int index, const MatchPlayer& engine1,
                   const MatchPlayer& engine2, const GameSettings& settings, GameOrder order);

// Plays the units on `jobs` local worker processes (no more than there are units) and hands each
// finished unit to onDone, in finishing order; onDone returning false ends the run early. The
// reason when the workers cannot be started.
std::optional<std::string> playUnitsLocally(int jobs, const std::vector<WorkUnit>& units,
                                            const std::function<bool(const UnitDone&)>& onDone);

}  // namespace tarn::tool
