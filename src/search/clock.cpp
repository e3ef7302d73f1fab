/*
 * Reads milliseconds from an arbitrary start, so only differences between readings matter.
 */
#include "search/clock.h"

#include <chrono>

namespace tarn {

std::int64_t wallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarn
