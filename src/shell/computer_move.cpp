/*
 * Searches within the given time and depth limits, then filters the answer through
 * legalOrFirstMove.
 */
#include "shell/computer_move.h"

#include "engine/engine.h"
#include "engine/think.h"

namespace tarn {

Move thinkLegalMove(Engine& engine, const SearchLimits& limits) {
    return legalOrFirstMove(*engine.board, think(engine, limits.timeLimit, limits.depthLimit));
}

}  // namespace tarn
