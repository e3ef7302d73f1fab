#include "workers/work_unit.h"

#include "board/random.h"

namespace tarn {

std::uint32_t drawUnitSeed() {
    // Two statements: the order of the draws is fixed.
    const auto high = static_cast<std::uint32_t>(nextRandom());
    return high << 15 | static_cast<std::uint32_t>(nextRandom());
}

}  // namespace tarn
