#pragma once

#include <ctime>
#include <functional>

#include "workers/messages.h"

namespace tarn {

// Receives a worker's reports: GameStarted before each game, GameFinished after
// it. False when nobody listens any more: the unit then stops.
using UnitReporter = std::function<bool(const Message&)>;

// Plays the unit's games with engines of its own. The unit starts from empty
// history tables, each engine draws its keys from the unit's seed and each
// game reseeds the generator from its own, so the games depend only on the
// unit. A start that is not a legal position (or move) gives an unfinished
// game without a record.
void playUnit(
    const WorkUnit& unit, const UnitReporter& report,
    const std::function<std::time_t()>& clock = [] { return std::time(nullptr); });

}  // namespace tarn
