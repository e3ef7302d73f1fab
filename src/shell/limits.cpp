#include "shell/limits.h"

#include <algorithm>
#include <cstdint>

#include "shell/numbers.h"

namespace tarn {

SearchLimits limitsForSeconds(int seconds) {
    return {std::max(0, clampToInt(std::int64_t{seconds} * 1000)), FIXED_TIME_DEPTH};
}

SearchLimits limitsForDepth(int depth) {
    return {FIXED_DEPTH_TIME, depth};
}

SearchLimits limitsForClock(int centiseconds) {
    return {std::max(0, clampToInt(std::int64_t{centiseconds} * 14 / 34)), FIXED_TIME_DEPTH};
}

}  // namespace tarn
