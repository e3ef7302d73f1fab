#pragma once

#include "engine/engine.h"

namespace tarn::test {

// Leaves entries in the process's history tables, as a console search before would.
inline void teachProcessHistory() {
    const auto engine = createEngine();
    ThinkLimits limits;
    limits.depth = 3;
    engine->chooseMove(SearchKind::CLASSIC, limits);
}

}  // namespace tarn::test
